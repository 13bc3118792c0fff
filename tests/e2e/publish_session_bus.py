# SPDX-License-Identifier: MIT
# Publishes a session bus on the X display the way the D-Bus library's X11 autolaunch does: a
# window of its own owns the selection _DBUS_SESSION_BUS_SELECTION_<user>_<machine id> and
# carries the bus's address in _DBUS_SESSION_BUS_ADDRESS. Stays until killed.
#
#   publish_session_bus.py ADDRESS
import ctypes
import os
import pwd
import signal
import sys

xcb = ctypes.CDLL('libxcb.so.1')
xcb.xcb_connect.restype = ctypes.c_void_p
xcb.xcb_connect.argtypes = [ctypes.c_char_p, ctypes.POINTER(ctypes.c_int)]
xcb.xcb_connection_has_error.argtypes = [ctypes.c_void_p]
xcb.xcb_generate_id.restype = ctypes.c_uint32
xcb.xcb_generate_id.argtypes = [ctypes.c_void_p]
xcb.xcb_get_setup.restype = ctypes.c_void_p
xcb.xcb_get_setup.argtypes = [ctypes.c_void_p]
xcb.xcb_flush.argtypes = [ctypes.c_void_p]


class ScreenIterator(ctypes.Structure):
    _fields_ = [('data', ctypes.POINTER(ctypes.c_uint32)), ('rem', ctypes.c_int), ('index', ctypes.c_int)]


class Cookie(ctypes.Structure):
    _fields_ = [('sequence', ctypes.c_uint)]


class InternAtomReply(ctypes.Structure):
    _fields_ = [('response_type', ctypes.c_uint8), ('pad0', ctypes.c_uint8), ('sequence', ctypes.c_uint16),
                ('length', ctypes.c_uint32), ('atom', ctypes.c_uint32)]


xcb.xcb_setup_roots_iterator.restype = ScreenIterator
xcb.xcb_setup_roots_iterator.argtypes = [ctypes.c_void_p]
xcb.xcb_intern_atom.restype = Cookie
xcb.xcb_intern_atom.argtypes = [ctypes.c_void_p, ctypes.c_uint8, ctypes.c_uint16, ctypes.c_char_p]
xcb.xcb_intern_atom_reply.restype = ctypes.POINTER(InternAtomReply)
xcb.xcb_intern_atom_reply.argtypes = [ctypes.c_void_p, Cookie, ctypes.c_void_p]
xcb.xcb_create_window.restype = Cookie
xcb.xcb_create_window.argtypes = [ctypes.c_void_p, ctypes.c_uint8, ctypes.c_uint32, ctypes.c_uint32, ctypes.c_int16,
                                  ctypes.c_int16, ctypes.c_uint16, ctypes.c_uint16, ctypes.c_uint16, ctypes.c_uint16,
                                  ctypes.c_uint32, ctypes.c_uint32, ctypes.c_void_p]
xcb.xcb_change_property.restype = Cookie
xcb.xcb_change_property.argtypes = [ctypes.c_void_p, ctypes.c_uint8, ctypes.c_uint32, ctypes.c_uint32, ctypes.c_uint32,
                                    ctypes.c_uint8, ctypes.c_uint32, ctypes.c_char_p]
xcb.xcb_set_selection_owner.restype = Cookie
xcb.xcb_set_selection_owner.argtypes = [ctypes.c_void_p, ctypes.c_uint32, ctypes.c_uint32, ctypes.c_uint32]

XCB_ATOM_STRING = 31
XCB_PROP_MODE_REPLACE = 0
XCB_WINDOW_CLASS_INPUT_OUTPUT = 1


def atom(connection, name):
    name = name.encode()
    reply = xcb.xcb_intern_atom_reply(connection, xcb.xcb_intern_atom(connection, 0, len(name), name), None)
    return reply.contents.atom


def machine_id():
    for path in ('/var/lib/dbus/machine-id', '/etc/machine-id'):
        try:
            with open(path) as file:
                value = file.readline().strip()
                if value:
                    return value
        except OSError:
            pass
    sys.exit('no machine id')


def main():
    address = sys.argv[1].encode()
    connection = xcb.xcb_connect(None, None)
    if xcb.xcb_connection_has_error(connection):
        sys.exit('cannot open the display')
    root = xcb.xcb_setup_roots_iterator(xcb.xcb_get_setup(connection)).data[0]  # the screen's root comes first
    window = xcb.xcb_generate_id(connection)
    xcb.xcb_create_window(connection, 0, window, root, -20, -20, 10, 10, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, 0, 0, None)
    xcb.xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom(connection, '_DBUS_SESSION_BUS_ADDRESS'),
                            XCB_ATOM_STRING, 8, len(address), address)
    user = pwd.getpwuid(os.getuid()).pw_name
    selection = atom(connection, f'_DBUS_SESSION_BUS_SELECTION_{user}_{machine_id()}')
    xcb.xcb_set_selection_owner(connection, window, selection, 0)
    xcb.xcb_flush(connection)
    print('published', flush=True)
    signal.pause()


if __name__ == '__main__':
    main()
