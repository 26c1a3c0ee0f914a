#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Waits until a window's program handles events again: sends it the window
# manager's _NET_WM_PING and waits for the answer the toolkit sends to the root
# window. Usage: xping.py <window id> <timeout s>; exit status 0 on an answer.
import ctypes
import select
import sys
import time


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("client", ClientMessage), ("pad", ctypes.c_long * 24)]


CLIENT_MESSAGE = 33
STRUCTURE_NOTIFY_MASK = 1 << 17

x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(Event)]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XPending.argtypes = [ctypes.c_void_p]
x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(Event)]
x11.XConnectionNumber.argtypes = [ctypes.c_void_p]

window, timeout = int(sys.argv[1], 0), float(sys.argv[2])
display = x11.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
root = x11.XDefaultRootWindow(display)
x11.XSelectInput(display, root, STRUCTURE_NOTIFY_MASK)
ping = x11.XInternAtom(display, b"_NET_WM_PING", 0)
stamp = int(time.time() * 1000) & 0x7FFFFFFF  # a positive 32-bit value, as Xlib hands it back
event = Event()
event.client.type = CLIENT_MESSAGE
event.client.window = window
event.client.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.client.format = 32
event.client.data[0], event.client.data[1], event.client.data[2] = ping, stamp, window
x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
x11.XFlush(display)

deadline = time.monotonic() + timeout
while time.monotonic() < deadline:
    while x11.XPending(display):
        x11.XNextEvent(display, ctypes.byref(event))
        c = event.client
        if event.type == CLIENT_MESSAGE and c.data[0] == ping and c.data[1] == stamp and c.data[2] == window:
            sys.exit(0)
    select.select([x11.XConnectionNumber(display)], [], [], max(0.0, deadline - time.monotonic()))
sys.exit(1)
