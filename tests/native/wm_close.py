#!/usr/bin/env python3
"""Asks an X11 window to close as a window manager does: a WM_PROTOCOLS client message with
WM_DELETE_WINDOW sent to the window's owner (the close button of its frame), where
`xdotool windowclose` destroys the window outright.

    wm_close.py <window id>

Talks to the X server of $DISPLAY through libxcb, so it needs no X library for Python.
"""
import ctypes
import struct
import sys

xcb = ctypes.CDLL("libxcb.so.1")
xcb.xcb_connect.restype = ctypes.c_void_p
xcb.xcb_connect.argtypes = [ctypes.c_char_p, ctypes.POINTER(ctypes.c_int)]
xcb.xcb_connection_has_error.argtypes = [ctypes.c_void_p]
xcb.xcb_intern_atom.restype = ctypes.c_uint
xcb.xcb_intern_atom.argtypes = [ctypes.c_void_p, ctypes.c_uint8, ctypes.c_uint16, ctypes.c_char_p]
xcb.xcb_intern_atom_reply.restype = ctypes.c_void_p
xcb.xcb_intern_atom_reply.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_void_p]
xcb.xcb_send_event_checked.restype = ctypes.c_uint
xcb.xcb_send_event_checked.argtypes = [ctypes.c_void_p, ctypes.c_uint8, ctypes.c_uint32,
                                       ctypes.c_uint32, ctypes.c_char_p]
xcb.xcb_request_check.restype = ctypes.c_void_p
xcb.xcb_request_check.argtypes = [ctypes.c_void_p, ctypes.c_uint]
xcb.xcb_disconnect.argtypes = [ctypes.c_void_p]
libc = ctypes.CDLL(None)
libc.free.argtypes = [ctypes.c_void_p]


def atom(connection, name):
    reply = xcb.xcb_intern_atom_reply(
        connection, xcb.xcb_intern_atom(connection, 0, len(name), name), None)
    if not reply:
        sys.exit(f"wm_close: no atom {name.decode()}")
    # The reply: response type, pad, sequence (16 bits), length (32), atom (32).
    value = ctypes.c_uint32.from_address(reply + 8).value
    libc.free(reply)
    return value


def main():
    window = int(sys.argv[1], 0)
    connection = xcb.xcb_connect(None, None)
    if xcb.xcb_connection_has_error(connection):
        sys.exit("wm_close: cannot connect to the X server")
    protocols = atom(connection, b"WM_PROTOCOLS")
    delete = atom(connection, b"WM_DELETE_WINDOW")
    # ClientMessage (33), format 32, the window, the message type, then five words of data:
    # the protocol and the time (CurrentTime).
    event = struct.pack("=BBHII5I", 33, 32, 0, window, protocols, delete, 0, 0, 0, 0)
    error = xcb.xcb_request_check(connection, xcb.xcb_send_event_checked(connection, 0, window, 0, event))
    xcb.xcb_disconnect(connection)
    if error:
        libc.free(error)
        sys.exit(f"wm_close: the server refused the event for window {window}")


main()
