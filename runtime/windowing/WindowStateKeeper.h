// SPDX-License-Identifier: MIT
// Keeps a window out of the states it must not take (maximised, minimised), whoever puts
// it there: a window manager that ignores the window's hints, or a user's command to it.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

class QWidget;

namespace windowing {

class WindowStateKeeper final : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    // Watches `window` for as long as it lives (it becomes the keeper's parent). A refused
    // maximise is refused in either direction alone too.
    WindowStateKeeper(QWidget &window, Qt::WindowStates refused);
    ~WindowStateKeeper() override;

    WindowStateKeeper(const WindowStateKeeper &) = delete;
    WindowStateKeeper &operator=(const WindowStateKeeper &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The window system's own word on the window's states, for those Qt does not tell.
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    void takeBackLater();
    void takeBack();

    QWidget &window_;
    Qt::WindowStates refused_;
    bool pending_ = false;
};

} // namespace windowing
