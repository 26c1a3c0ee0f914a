// SPDX-License-Identifier: MIT
// What the toolkit will need of the process, checked before it needs it: it ends the program
// on a trap when a descriptor is lacking, and waits for ever when a thread cannot start.
#pragma once

// Descriptors the toolkit holds at most (measured with the help viewer, the about box and a
// box open: 13, and one event descriptor for each thread of its image scaling pool, which
// has up to one thread per processor), with room to spare for pastes and the browser.
int descriptorsNeeded(int processors);

// Threads the toolkit may run beside the main one: its display's event thread, its session
// bus, a clipboard transfer and a spare one, and its image scaling pool (up to one thread per
// processor, which it waits for: a thread that cannot start would hang the window).
int threadsNeeded(int processors);

struct StartLimits {
    long descriptors = 0; // the limit of descriptors, LONG_MAX for none
    bool threadsStart = true;
};

// A process limit below this was set on purpose, and is tried; the usual one is tens of
// thousands.
inline constexpr long kSmallProcessLimit = 1024;

// Raises the soft limits of descriptors (to descriptors) and processes (to
// kSmallProcessLimit) toward the hard ones where they are below, then gives the descriptor
// limit and, where a process limit below kSmallProcessLimit remains, whether threads threads
// start at once (each is started, waits for the others, then ends). Call before any other
// thread or child process exists.
StartLimits checkStartLimits(int descriptors, int threads);
