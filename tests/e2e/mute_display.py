#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# A display server that accepts every connection and never answers, as a hung X server or
# compositor does. Usage: mute_display.py tcp | unix <path>. With tcp it listens on
# 127.0.0.1 at the port of the first free X display number from 80 and prints that number;
# with unix it listens at path and prints it. It then runs until killed.
import socket
import sys

if sys.argv[1] == "tcp":
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    for number in range(80, 180):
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
    server.bind(sys.argv[2])
    name = sys.argv[2]
server.listen(16)
print(name, flush=True)
held = []
while True:
    connection, _ = server.accept()
    held.append(connection)  # kept open, never read nor written
