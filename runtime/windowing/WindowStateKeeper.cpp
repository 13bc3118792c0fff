// SPDX-License-Identifier: MIT
// Keeps a window out of the states it must not take, whoever puts it there.
#include "WindowStateKeeper.h"

#include "NativeWindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace windowing {

WindowStateKeeper::WindowStateKeeper(QWidget &window, Qt::WindowStates refused)
    : QObject(&window), window_(window), refused_(refused)
{
    window.installEventFilter(this);
    // Qt tells a maximise only when it goes both ways: one in a single direction is read
    // from the window system.
    if (refused_ & Qt::WindowMaximized)
        QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowStateKeeper::~WindowStateKeeper()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

bool WindowStateKeeper::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &window_ && event->type() == QEvent::WindowStateChange && (window_.windowState() & refused_))
        takeBackLater();
    return false;
}

bool WindowStateKeeper::nativeEventFilter(const QByteArray &eventType, void *message, qintptr * /*result*/)
{
    if (NativeWindow::isStateChange(window_, eventType, message))
        takeBackLater();
    return false;
}

void WindowStateKeeper::takeBackLater()
{
    if (pending_)
        return;
    // Once the change has been dealt with everywhere: taking it back from inside its
    // own notification would be overwritten by what follows it.
    pending_ = true;
    QTimer::singleShot(0, this, &WindowStateKeeper::takeBack);
}

void WindowStateKeeper::takeBack()
{
    pending_ = false;
    if (!window_.isVisible())
        return;
    const Qt::WindowStates state = window_.windowState();
    if (state & refused_) {
        // The window manager puts back the size and place it kept from before.
        window_.setWindowState(state & ~refused_);
        if (state & refused_ & Qt::WindowMinimized) {
            window_.raise();
            window_.activateWindow();
        }
    } else if ((refused_ & Qt::WindowMaximized) && NativeWindow::isMaximisedEitherWay(window_)) {
        NativeWindow::takeBackMaximise(window_);
    }
}

} // namespace windowing
