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
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

// How long a display server may take to answer before it counts as gone.
inline constexpr std::chrono::milliseconds kDisplayAnswerDeadline{3000};

// What a probe found: its answer, or why it could not be asked.
struct ProbeAnswer {
    constexpr ProbeAnswer(bool answered = false, int error = 0) noexcept : yes(answered), cannotStart(error) {}
    explicit operator bool() const noexcept { return yes; }

    bool yes;
    int cannotStart; // errno of the pipe or fork that failed; 0 once the probe ran
};

// Runs probe() in a child process and returns its answer, false when it has not answered
// within the deadline (the child is then killed), or the reason it could not be started.
// probe must only call what is safe in a child of a process that may hold other threads (a
// client library's connect and disconnect are); start-up asks before the toolkit starts any,
// so a probe may also open a library, whose constructors then run under the deadline too.
// Nothing the probe opens outlives it in this process, and what it writes on standard error
// is dropped.
template <typename Probe>
ProbeAnswer answersWithin(std::chrono::milliseconds deadline, Probe probe)
{
    int answer[2];
    if (pipe2(answer, O_CLOEXEC) != 0)
        return {false, errno};
    const pid_t parent = getpid();
    const pid_t child = fork();
    const int forkError = errno;
    if (child == 0) {
        // A probe stuck in a library never outlives the program, even one killed mid-probe.
        if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent)
            _exit(1);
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
    if (child < 0)
        return {false, forkError};
    return {answered && yes == 1, 0};
}
