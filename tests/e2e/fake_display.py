#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# A display server that is none, for the start-up tests. Usage: fake_display.py [--noise] tcp |
# unix <path>. With tcp it listens on 127.0.0.1 at the port of the first free X display number
# from 80 and prints that number; with unix it listens at path and prints it. It then runs
# until killed.
# By default it accepts every connection and never answers, as a hung X server or compositor
# does. With --noise it answers each one with bytes that are no X11 setup: a status byte
# libxcb takes for success (neither 0 nor 2) and a length it reads in full, filled with noise.
import os
import socket
import struct
import sys

args = sys.argv[1:]
noise = args[:1] == ["--noise"]
if noise:
    args = args[1:]
if args[0] == "tcp":
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    for number in range(80, 280):
        try:
            server.bind(("127.0.0.1", 6000 + number))
            break
        except OSError:
            continue
    else:
        sys.exit("no free display number")
    name = str(number)
else:
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(args[1])
    name = args[1]
server.listen(16)
print(name, flush=True)
held = []
words = 64
while True:
    connection, _ = server.accept()
    if not noise:
        held.append(connection)  # kept open, never read nor written
        continue
    connection.recv(4096)
    # status 7, version 11.0, then words × 4 bytes of noise.
    connection.sendall(struct.pack("=BBHHH", 7, 0, 11, 0, words) + os.urandom(4 * words))
    connection.close()
