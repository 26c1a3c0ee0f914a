// SPDX-License-Identifier: MIT
// A blocking question asked under a deadline: the probes of a display server, whose client
// libraries wait without limit for a server that accepts and never answers.
#pragma once

#include <algorithm>
#include <cerrno>
#include <chrono>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

// How long a display server may take to answer before it counts as gone.
inline constexpr std::chrono::milliseconds kDisplayAnswerDeadline{3000};

// Runs probe() in a child process and returns its answer, or false when it has not answered
// within the deadline (the child is then killed) or cannot be started. probe must only call
// what is safe in a child of a process that may hold other threads (a client library's
// connect and disconnect are). Nothing the probe opens outlives it in this process, and what
// it writes on standard error is dropped.
template <typename Probe>
bool answersWithin(std::chrono::milliseconds deadline, Probe probe)
{
    int answer[2];
    if (pipe2(answer, O_CLOEXEC) != 0)
        return false;
    const pid_t child = fork();
    if (child == 0) {
        close(answer[0]);
        // What a client library says of a failed connection is not the program's to say.
        if (const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC); quiet >= 0)
            dup2(quiet, STDERR_FILENO);
        const char yes = probe() ? 1 : 0;
        _exit(write(answer[1], &yes, 1) == 1 ? 0 : 1);
    }
    close(answer[1]);
    char yes = 0;
    bool answered = false;
    if (child > 0) {
        const auto end = std::chrono::steady_clock::now() + deadline;
        for (;;) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            pollfd readable{answer[0], POLLIN, 0};
            const int ready = poll(&readable, 1, int(std::max<std::chrono::milliseconds::rep>(left.count(), 0)));
            if (ready < 0 && errno == EINTR)
                continue;
            answered = ready > 0 && read(answer[0], &yes, 1) == 1;
            break;
        }
        kill(child, SIGKILL);
        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    close(answer[0]);
    return answered && yes == 1;
}
