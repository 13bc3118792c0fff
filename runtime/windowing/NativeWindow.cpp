// SPDX-License-Identifier: MIT
// Window-system settings and states that Qt does not offer.
#include "NativeWindow.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QWidget>

#if ORVANTO_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#endif

namespace windowing {

#if ORVANTO_HAVE_XCB
namespace {
// The X server's connection, when the program runs on X11; else null.
xcb_connection_t *x11Connection()
{
    // There may be no application object yet, or no longer, so qGuiApp is tested before it is
    // asked for its X11 side.
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr; // another platform (offscreen, Wayland): nothing to set
    return connection;
}

// xcb hands out malloc'd replies.
struct FreeReply {
    void operator()(void *reply) const { std::free(reply); }
};

// Only sends the question; atomOf collects the answer. Keeping the two apart lets callers send
// several questions before waiting for the first reply. The 0 has the server create an atom that
// does not exist yet.
xcb_intern_atom_cookie_t askForAtom(xcb_connection_t *connection, const char *name)
{
    return xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name);
}

// Waits for the reply to one askForAtom cookie, which must be collected once only. A failed
// request gives XCB_ATOM_NONE instead of an error.
xcb_atom_t atomOf(xcb_connection_t *connection, xcb_intern_atom_cookie_t cookie)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The atoms of the window states, asked of the server once (a program has one connection),
// in one round trip.
struct StateAtoms {
    xcb_atom_t state, maximisedVert, maximisedHorz;
};

StateAtoms askForStateAtoms(xcb_connection_t *connection)
{
    const std::array<xcb_intern_atom_cookie_t, 3> cookies = {askForAtom(connection, "_NET_WM_STATE"),
                                                             askForAtom(connection, "_NET_WM_STATE_MAXIMIZED_VERT"),
                                                             askForAtom(connection, "_NET_WM_STATE_MAXIMIZED_HORZ")};
    return {atomOf(connection, cookies[0]), atomOf(connection, cookies[1]), atomOf(connection, cookies[2])};
}

const StateAtoms &stateAtoms(xcb_connection_t *connection)
{
    // Filled by the first call and kept for the rest of the run: the connection passed by later
    // calls is not looked at, and an atom that came back as XCB_ATOM_NONE stays so.
    static const StateAtoms atoms = askForStateAtoms(connection);
    return atoms;
}

// Asks the window manager to add (or remove) up to two states of a shown window.
void askForStates(xcb_connection_t *connection, xcb_window_t window, bool add, xcb_atom_t first, xcb_atom_t second)
{
    constexpr std::uint32_t kFromApplication = 1;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    // Tells the server that the data are 32-bit words, so that it can swap bytes for a client of
    // the other byte order.
    message.format = 32;
    // The window whose states should change, although the message itself is sent to the root.
    message.window = window;
    message.type = stateAtoms(connection).state;
    // The window manager specification (EWMH) numbers the actions: 0 removes a state, 1 adds it.
    message.data.data32[0] = add ? 1 : 0;
    message.data.data32[1] = first;
    message.data.data32[2] = second;
    message.data.data32[3] = kFromApplication;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // The window manager holds substructure redirection on the root, so this mask makes the
    // message reach it. The request is only queued here; the caller must flush.
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
}
} // namespace
#endif

void NativeWindow::skipTaskbar(QWidget &window)
{
#if ORVANTO_HAVE_XCB
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return;
    // winId() creates the native window if there is none yet, so a window never shown already has
    // somewhere to carry the property. The other methods use internalWinId(), which creates
    // nothing and gives 0 instead.
    const auto id = xcb_window_t(window.winId());
    const xcb_intern_atom_cookie_t skipTaskbar = askForAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    const xcb_intern_atom_cookie_t skipPager = askForAtom(connection, "_NET_WM_STATE_SKIP_PAGER");
    // Both questions are already sent, so the two waits cost one round trip.
    const std::array<xcb_atom_t, 2> states = {atomOf(connection, skipTaskbar), atomOf(connection, skipPager)};
    if (!window.isVisible()) {
        // A hidden window carries its states in the property, read when it is mapped.
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, stateAtoms(connection).state, XCB_ATOM_ATOM, 32,
                            std::uint32_t(states.size()), states.data());
    } else {
        // A shown one asks the window manager, which may have dropped the property while
        // it was still taking the window's last hiding.
        askForStates(connection, id, true, states[0], states[1]);
    }
    // xcb buffers requests; without the flush, the change could stay unsent until something else
    // empties the buffer.
    xcb_flush(connection);
#else
    (void)window;
#endif
}

bool NativeWindow::isStateChange(const QWidget &window, const QByteArray &eventType, const void *message)
{
#if ORVANTO_HAVE_XCB
    // The message may be cast to an xcb event only when Qt names it as one, so this test has to
    // come first. A window without a native counterpart cannot be the one meant.
    if (eventType != "xcb_generic_event_t" || !window.internalWinId())
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    constexpr std::uint8_t kSentByAnotherClient = 0x80;
    // The top bit marks events sent by another client and is masked off before comparing: a
    // property notification is 28, or 156 (128 + 28) when sent, and both pass.
    if ((event->response_type & ~kSentByAnotherClient) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto *change = reinterpret_cast<const xcb_property_notify_event_t *>(event);
    if (change->window != xcb_window_t(window.internalWinId()))
        return false;
    xcb_connection_t *connection = x11Connection();
    // True for a change to any state, not only a maximise: the event names the property but not
    // its new content, so the caller must read the states afterwards.
    return connection && change->atom == stateAtoms(connection).state;
#else
    (void)window;
    (void)eventType;
    (void)message;
    return false;
#endif
}

// Reads the state property from the server and waits for the reply, so the answer does not depend
// on what Qt has recorded for the window.
bool NativeWindow::isMaximisedEitherWay(const QWidget &window)
{
#if ORVANTO_HAVE_XCB
    xcb_connection_t *connection = x11Connection();
    if (!connection || !window.internalWinId())
        return false;
    const StateAtoms &atoms = stateAtoms(connection);
    constexpr std::uint32_t kAtomsRead = 64; // more states than any window manager sets at once
    // Offset and length count 32-bit units, so up to 64 atoms are read from the start; the 0 after
    // the connection leaves the property in place.
    const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, xcb_window_t(window.internalWinId()),
                                                              atoms.state, XCB_ATOM_ATOM, 0, kAtomsRead);
    const std::unique_ptr<xcb_get_property_reply_t, FreeReply> reply(
        xcb_get_property_reply(connection, cookie, nullptr));
    // A property that does not exist comes back with format 0, which counts as not maximised, as
    // does a failed request.
    if (!reply || reply->format != 32)
        return false;
    // Points into the reply's own memory, so `reply` must live until the loop is done.
    const auto *states = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 12 bytes make 3 atoms.
    const int count = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t));
    for (int i = 0; i < count; ++i) {
        if (states[i] == atoms.maximisedVert || states[i] == atoms.maximisedHorz)
            return true;
    }
    return false;
#else
    (void)window;
    return false;
#endif
}

void NativeWindow::takeBackMaximise(const QWidget &window)
{
#if ORVANTO_HAVE_XCB
    xcb_connection_t *connection = x11Connection();
    if (!connection || !window.internalWinId())
        return;
    const StateAtoms &atoms = stateAtoms(connection);
    // One message names both directions, so a window maximised in only one needs no separate case:
    // removing a state that is not set changes nothing.
    askForStates(connection, xcb_window_t(window.internalWinId()), false, atoms.maximisedVert, atoms.maximisedHorz);
    xcb_flush(connection);
#else
    (void)window;
#endif
}

} // namespace windowing
