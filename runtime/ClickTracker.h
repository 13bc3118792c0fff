// SPDX-License-Identifier: MIT
// A click as the controls count it: the left button pressed and released inside.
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
