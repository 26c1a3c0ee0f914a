#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# An X "server" that answers every connection with bytes that are no X11 setup: a status byte
# libxcb takes for success (neither 0 nor 2) and a length it reads in full, filled with noise.
# Listens on 127.0.0.1 at the first free X display number from 180, prints it, runs until killed.
import os
import socket
import struct
import sys

server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
for number in range(180, 280):
    try:
        server.bind(("127.0.0.1", 6000 + number))
        break
    except OSError:
        continue
else:
    sys.exit("no free display number")
server.listen(16)
print(number, flush=True)
words = 64
while True:
    connection, _ = server.accept()
    connection.recv(4096)
    # status 7, version 11.0, then words × 4 bytes of noise.
    connection.sendall(struct.pack("=BBHHH", 7, 0, 11, 0, words) + os.urandom(4 * words))
    connection.close()
