// SPDX-License-Identifier: MIT
// A click as the controls count it: the left button pressed and released inside. The
// second press of a double click is a double click, not the start of a second click.
#pragma once

#include <QMouseEvent>
#include <QRect>

namespace forms {

class ClickTracker {
public:
    void press(QMouseEvent *event)
    {
        pressed_ = event->button() == Qt::LeftButton;
        event->accept();
    }

    // True when this second press of the left button makes a double click; the release
    // that follows it completes no click.
    bool doubleClick(QMouseEvent *event)
    {
        pressed_ = false;
        event->accept();
        return event->button() == Qt::LeftButton;
    }

    // True when this release completes a click inside `area`.
    bool release(QMouseEvent *event, const QRect &area)
    {
        const bool click = pressed_ && event->button() == Qt::LeftButton && area.contains(event->position().toPoint());
        pressed_ = false;
        event->accept();
        return click;
    }

private:
    bool pressed_ = false;
};

} // namespace forms
