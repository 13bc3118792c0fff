// SPDX-License-Identifier: MIT
// The session bus an X display names for the user, read without starting one.
#include "DisplayBuses.h"

#include <QFile>

#if ORVANTO_HAVE_XCB
#include <pwd.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#endif

namespace app {

namespace {
#if ORVANTO_HAVE_XCB
// XCB allocates its replies with malloc and leaves them to the caller, so they are released with
// free, not delete.
template <class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

// Waits for the reply to a request already sent. A failed request and a name the server does not
// know both come out as XCB_ATOM_NONE.
xcb_atom_t atom(xcb_connection_t *connection, xcb_intern_atom_cookie_t cookie)
{
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? xcb_atom_t(reply->atom) : xcb_atom_t(XCB_ATOM_NONE);
}

QByteArray stringProperty(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property)
{
    if (window == XCB_WINDOW_NONE || property == XCB_ATOM_NONE)
        return {};
    // The protocol counts this length in units of four bytes, so 1024 asks for at most 4096 bytes.
    constexpr uint32_t kLongs = 1024; // 4 KiB: an address is far shorter
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, window, property, XCB_ATOM_STRING, 0, kLongs), nullptr),
        &std::free);
    // Format 8 means the items are bytes. A property that is absent is answered with format 0, so
    // it is turned away here as well.
    if (!reply || reply->format != 8)
        return {};
    // Copies the bytes, since the reply that holds them is freed on return.
    QByteArray value(static_cast<const char *>(xcb_get_property_value(reply.get())),
                     xcb_get_property_value_length(reply.get()));
    while (value.endsWith('\0'))
        value.chop(1);
    return value;
}

// The machine's id as the D-Bus library reads it.
QByteArray machineId()
{
    for (const char *path : {"/var/lib/dbus/machine-id", "/etc/machine-id"}) {
        QFile file(QString::fromLatin1(path));
        if (file.open(QIODevice::ReadOnly)) {
            // An id of 32 digits and its newline fit in 64 bytes. The newline has to go, as the id
            // becomes the end of the selection's name.
            const QByteArray id = file.readLine(64).trimmed();
            if (!id.isEmpty())
                return id;
        }
    }
    return {};
}
#endif
} // namespace

DisplayBuses DisplayBuses::read(const char *display)
{
#if ORVANTO_HAVE_XCB
    // Given a null name, xcb_connect would fall back on DISPLAY by itself; a display that is not
    // named has to give an empty result instead.
    if (!display || !*display)
        return {};
    xcb_connection_t *connection = xcb_connect(display, nullptr);
    // xcb_connect returns an object even when it fails, and that too must be disconnected; the
    // overload below checks for the error.
    const auto disconnect = std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)>(connection, &xcb_disconnect);
    return read(connection);
#else
    Q_UNUSED(display);
    return {};
#endif
}

// The connection stays the caller's: it is neither closed here nor on any early return.
DisplayBuses DisplayBuses::read(xcb_connection_t *connection)
{
    DisplayBuses buses;
#if ORVANTO_HAVE_XCB
    if (!connection || xcb_connection_has_error(connection) != 0)
        return buses;
    const passwd *user = getpwuid(getuid());
    const QByteArray machine = machineId();
    if (!user || machine.isEmpty())
        return buses;
    // Both names asked at once: one wait for the server, not two.
    const QByteArray selectionName = "_DBUS_SESSION_BUS_SELECTION_" + QByteArray(user->pw_name) + '_' + machine;
    const QByteArray addressName = "_DBUS_SESSION_BUS_ADDRESS";
    // The 1 asks only for an atom that already exists, so a name nobody has used gives
    // XCB_ATOM_NONE and is not created on the server.
    const xcb_intern_atom_cookie_t selectionCookie =
        xcb_intern_atom(connection, 1, uint16_t(selectionName.size()), selectionName.constData());
    const xcb_intern_atom_cookie_t addressCookie =
        xcb_intern_atom(connection, 1, uint16_t(addressName.size()), addressName.constData());
    const xcb_atom_t selection = atom(connection, selectionCookie);
    const xcb_atom_t address = atom(connection, addressCookie);
    if (selection == XCB_ATOM_NONE || address == XCB_ATOM_NONE)
        return buses;
    const Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr), &std::free);
    // When nobody owns the selection the window is XCB_WINDOW_NONE, for which stringProperty
    // returns an empty address.
    if (owner)
        buses.sessionBus = stringProperty(connection, owner->owner, address);
#else
    Q_UNUSED(connection);
#endif
    return buses;
}

} // namespace app
