# SPDX-License-Identifier: MIT
"""Waiting for a condition, never for a time: the Python twin of wait.sh.

    from wait import wait_for, Timeout
    app = wait_for("the application on the accessibility bus", 30, find_application)

wait_for(what, deadline, probe, done=bool) calls probe() every 0.1 s until done(value) holds
for the value it returns, for at most deadline seconds, and returns that value. When the
deadline passes it raises Timeout, whose message says what was awaited and the last value seen
(or the exception the last call raised). VELMO_WAIT_FACTOR (a whole number) stretches every
deadline, as in wait.sh."""

import os
import time

INTERVAL = 0.1


class Timeout(Exception):
    pass


def wait_for(what, deadline, probe, done=bool):
    factor = int(os.environ.get("VELMO_WAIT_FACTOR", "1"))
    end = time.monotonic() + deadline * factor
    while True:
        try:
            value, seen = probe(), None
            if done(value):
                return value
            seen = repr(value)
        except Exception as error:  # a probe that fails is seen failing until the deadline
            seen = f"{type(error).__name__}: {error}"
        if time.monotonic() >= end:
            raise Timeout(f"waited {deadline} s for {what}; last seen: {seen[:2000]}")
        time.sleep(INTERVAL)
