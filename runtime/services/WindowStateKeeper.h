// SPDX-License-Identifier: MIT
// Keeps a window out of the states it must not take (maximised, minimised), whoever puts
// it there: a window manager that ignores the window's hints, or a user's command to it.
#pragma once

#include <QObject>

class QWidget;

namespace services {

class WindowStateKeeper final : public QObject {
    Q_OBJECT

public:
    // Watches `window` for as long as it lives (it becomes the keeper's parent).
    WindowStateKeeper(QWidget &window, Qt::WindowStates refused);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void takeBack();

    QWidget &window_;
    Qt::WindowStates refused_;
    bool pending_ = false;
};

} // namespace services
