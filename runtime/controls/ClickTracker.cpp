// SPDX-License-Identifier: MIT
// The mouse events of a control as the controls count them.
#include "ClickTracker.h"

#include <QMouseEvent>
#include <QWidget>

namespace controls {

void ClickTracker::attach(QWidget *control, Events events)
{
    new ClickTracker(control, std::move(events)); // owned by the control
}

ClickTracker::ClickTracker(QWidget *control, Events events)
    : QObject(control), control_(control), events_(std::move(events))
{
    control->installEventFilter(this);
}

bool ClickTracker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != control_)
        return false;
    // Taking an event here keeps it accepted, so that it does not go on to the container.
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        if (events_.doubleClick) {
            pressed_ = false;
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                events_.doubleClick();
            return true;
        }
        [[fallthrough]];
    case QEvent::MouseButtonPress:
        pressed_ = static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
        return true;
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const bool click =
            pressed_ && mouse->button() == Qt::LeftButton && control_->rect().contains(mouse->position().toPoint());
        pressed_ = false;
        if (click && events_.click)
            events_.click(); // may open a modal box, or unload the window: nothing is touched after
        return true;
    }
    case QEvent::MouseMove:
        if (events_.mouseMove)
            events_.mouseMove();
        return true;
    default:
        return false;
    }
}

} // namespace controls
