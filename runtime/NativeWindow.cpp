// SPDX-License-Identifier: MIT
// Window-system settings that Qt does not offer.
#include "NativeWindow.h"

#include <QGuiApplication>
#include <QWidget>

#if ORVANTO_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <cstring>
#endif

namespace forms {

#if ORVANTO_HAVE_XCB
namespace {
// Asks an X11 window manager to leave a window out of the task bar and the pager, by writing two
// state atoms into the window's _NET_WM_STATE property; on other platforms it does nothing.
xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t result = reply->atom;
    std::free(reply); // xcb hands out malloc'd replies
    return result;
}
} // namespace
#endif

void NativeWindow::skipTaskbar(QWidget &window)
{
#if ORVANTO_HAVE_XCB
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection || QGuiApplication::platformName() != QLatin1String("xcb"))
        return; // another platform (offscreen, Wayland): nothing to set
    // winId() creates the native window if there is none yet, so the property can be set before
    // the first show.
    const auto id = xcb_window_t(window.winId());
    const std::array<xcb_atom_t, 2> states = {atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                              atom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    // Replacing discards any states already in the property. Once a window is shown, the window
    // manager looks after this property and expects changes as messages.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom(connection, "_NET_WM_STATE"), XCB_ATOM_ATOM, 32,
                        std::uint32_t(states.size()), states.data());
    // xcb queues requests; the flush sends this one now.
    xcb_flush(connection);
#else
    (void)window;
#endif
}

} // namespace forms
