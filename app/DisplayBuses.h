// SPDX-License-Identifier: MIT
// The session bus an X display names for the user, read without starting one.
#pragma once

#include <QByteArray>

struct xcb_connection_t; // from <xcb/xcb.h>

namespace app {

// Outside a desktop session's environment the session bus may still be found through the X
// display, where the D-Bus library's X11 autolaunch publishes it: a window owns a selection
// named after the user and the machine and carries the address. It is only read here: nothing
// is started, nothing is written.
class DisplayBuses {
public:
    // Reads what `display` names; an empty address where it names none or cannot be reached.
    static DisplayBuses read(const char *display);
    // The same over a connection to the display that is open already.
    static DisplayBuses read(xcb_connection_t *connection);

    QByteArray sessionBus;
};

} // namespace app
