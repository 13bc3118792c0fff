// SPDX-License-Identifier: MIT
// A double click is two presses in one window with nothing between them. Where a window
// has opened under the pointer between the two presses (a dialog opened by the first
// click), the second press is no click in it: neither it nor its release reach it. Where
// another window took the user's input in between (a dialog opened by the first click and
// closed again), the second press is a press of its own, not the end of a double click.
#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>

class QMouseEvent;
class QWidget;

namespace core {

class DoubleClickGuard final : public QObject {
    Q_OBJECT

public:
    explicit DoubleClickGuard(QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // When, where and with which button the last press came, as the window system timed it.
    struct Press {
        quint64 timestamp = 0;
        QPointF at;
        Qt::MouseButton button = Qt::NoButton;
    };

    bool endsDoubleClick(const QMouseEvent &press) const;

    QPointer<QWidget> pressedIn_; // the window of the last press
    bool interrupted_ = false;    // another window has taken input since
    bool swallowRelease_ = false;
    Press lastPress_;
};

} // namespace core
