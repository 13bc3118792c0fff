// SPDX-License-Identifier: MIT
// Keeps a window out of the states it must not take, whoever puts it there.
#include "WindowStateKeeper.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace services {

WindowStateKeeper::WindowStateKeeper(QWidget &window, Qt::WindowStates refused)
    : QObject(&window), window_(window), refused_(refused)
{
    window.installEventFilter(this);
}

bool WindowStateKeeper::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &window_ && event->type() == QEvent::WindowStateChange && (window_.windowState() & refused_) &&
        !pending_) {
        // Once the change has been dealt with everywhere: taking it back from inside its
        // own notification would be overwritten by what follows it.
        pending_ = true;
        QTimer::singleShot(0, this, &WindowStateKeeper::takeBack);
    }
    return false;
}

void WindowStateKeeper::takeBack()
{
    pending_ = false;
    const Qt::WindowStates state = window_.windowState();
    if (!(state & refused_) || !window_.isVisible())
        return;
    // The window manager puts back the size and place it kept from before.
    window_.setWindowState(state & ~refused_);
    if (state & refused_ & Qt::WindowMinimized) {
        window_.raise();
        window_.activateWindow();
    }
}

} // namespace services
