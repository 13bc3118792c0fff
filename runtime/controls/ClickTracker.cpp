// SPDX-License-Identifier: MIT
// The mouse events of a control as the controls count them.
#include "ClickTracker.h"

#include <QMetaMethod>
#include <QMouseEvent>
#include <QWidget>

namespace controls {

ClickTracker::ClickTracker(QWidget *control) : QObject(control), control_(control)
{
    control->setMouseTracking(true); // MouseMove without a button held
    control->installEventFilter(this);
}

bool ClickTracker::reactsToClick() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&ClickTracker::Click));
}

bool ClickTracker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != control_)
        return false;
    // Taking an event here keeps it accepted, so that it does not go on to the container.
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        pressed_ = false;
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            emit DblClick();
        return true;
    case QEvent::MouseButtonPress:
        pressed_ = static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
        return true;
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const bool click =
            pressed_ && mouse->button() == Qt::LeftButton && control_->rect().contains(mouse->position().toPoint());
        pressed_ = false;
        if (click)
            emit Click(); // may open a modal box, or unload the window: nothing is touched after
        return true;
    }
    case QEvent::MouseMove:
        emit MouseMove();
        return true;
    default:
        return false;
    }
}

} // namespace controls
