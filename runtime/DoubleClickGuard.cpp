// SPDX-License-Identifier: MIT
// The second press of a double click belongs to the window of the first.
#include "DoubleClickGuard.h"

#include <QEvent>
#include <QWidget>

namespace forms {

DoubleClickGuard::DoubleClickGuard(QObject *parent) : QObject(parent) {}

bool DoubleClickGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (!watched->isWidgetType())
        return false;
    // Widgets see a double click as press, release, double click, release: the double
    // click stands for the second press.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        pressedIn_ = static_cast<QWidget *>(watched)->window();
        swallowRelease_ = false;
        return false;
    case QEvent::MouseButtonDblClick:
        if (static_cast<QWidget *>(watched)->window() == pressedIn_)
            return false;
        swallowRelease_ = true;
        return true;
    case QEvent::MouseButtonRelease:
        if (!swallowRelease_)
            return false;
        swallowRelease_ = false;
        return true;
    default:
        return false;
    }
}

} // namespace forms
