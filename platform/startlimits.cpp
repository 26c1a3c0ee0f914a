// SPDX-License-Identifier: MIT
// Descriptor and thread limits of the process, raised where the hard limits allow, then tried.
#include "platform/startlimits.h"

#include <climits>
#include <vector>

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The soft limit of resource, raised to at most the hard one when below wanted.
rlim_t raisedLimit(int resource, rlim_t wanted)
{
    rlimit limit{};
    if (getrlimit(resource, &limit) != 0)
        return RLIM_INFINITY;
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < wanted) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max == RLIM_INFINITY || limit.rlim_max > wanted ? wanted : limit.rlim_max;
        if (setrlimit(resource, &raised) == 0)
            limit = raised;
    }
    return limit.rlim_cur;
}

pthread_mutex_t gate = PTHREAD_MUTEX_INITIALIZER;

void* waitAtGate(void*)
{
    pthread_mutex_lock(&gate);
    pthread_mutex_unlock(&gate);
    return nullptr;
}

// Whether count threads run at once beside this one: all are held at the gate until the last
// has started.
bool threadsStart(int count)
{
    std::vector<pthread_t> threads(std::size_t(count > 0 ? count : 0));
    int started = 0;
    pthread_mutex_lock(&gate);
    while (started < count && pthread_create(&threads[started], nullptr, waitAtGate, nullptr) == 0)
        ++started;
    pthread_mutex_unlock(&gate);
    for (int i = 0; i < started; ++i)
        pthread_join(threads[i], nullptr);
    return started == count;
}

} // namespace

int descriptorsNeeded(int processors)
{
    return 24 + (processors > 0 ? processors : 1);
}

int threadsNeeded(int processors)
{
    return 4 + (processors > 0 ? processors : 1);
}

StartLimits checkStartLimits(int descriptors, int threads)
{
    StartLimits limits;
    const rlim_t files = raisedLimit(RLIMIT_NOFILE, rlim_t(descriptors));
    limits.descriptors = files == RLIM_INFINITY || files > rlim_t(LONG_MAX) ? LONG_MAX : long(files);
    const rlim_t processes = raisedLimit(RLIMIT_NPROC, kSmallProcessLimit);
    if (processes != RLIM_INFINITY && processes < rlim_t(kSmallProcessLimit))
        limits.threadsStart = threadsStart(threads);
    return limits;
}
