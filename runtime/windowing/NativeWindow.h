// SPDX-License-Identifier: MIT
// Window-system settings and states that Qt does not offer.
#pragma once

class QByteArray;
class QWidget;

namespace windowing {

class NativeWindow {
public:
    // Keeps the window out of the task bar and the pager: on a hidden window for its next
    // showing, on a shown one at once. The window manager forgets it when the window is
    // hidden, so each showing needs it again.
    static void skipTaskbar(QWidget &window);

    // Whether `message`, an event of the window system of type `eventType` (as a native
    // event filter gets it), tells that the window manager changed the window's states.
    static bool isStateChange(const QWidget &window, const QByteArray &eventType, const void *message);
    // Whether the window manager holds the window maximised in either direction. Qt tells a
    // maximise only when it goes both ways; X11 window managers also maximise vertically or
    // horizontally alone.
    static bool isMaximisedEitherWay(const QWidget &window);
    // Asks the window manager to take back a maximise in either direction; it puts the
    // window back at the size and place it kept from before.
    static void takeBackMaximise(const QWidget &window);
};

} // namespace windowing
