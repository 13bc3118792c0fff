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
    const auto id = xcb_window_t(window.winId());
    const xcb_atom_t netWmState = atom(connection, "_NET_WM_STATE");
    const std::array<xcb_atom_t, 2> states = {atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                              atom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    if (!window.isVisible()) {
        // A hidden window carries its states in the property, read when it is mapped.
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, netWmState, XCB_ATOM_ATOM, 32,
                            std::uint32_t(states.size()), states.data());
    } else {
        // A shown one asks the window manager, which may have dropped the property while
        // it was still taking the window's last hiding.
        constexpr std::uint32_t kAdd = 1;
        constexpr std::uint32_t kFromApplication = 1;
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = id;
        message.type = netWmState;
        message.data.data32[0] = kAdd;
        message.data.data32[1] = states[0];
        message.data.data32[2] = states[1];
        message.data.data32[3] = kFromApplication;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&message));
    }
    xcb_flush(connection);
#else
    (void)window;
#endif
}

} // namespace forms
