// SPDX-License-Identifier: MIT
// The executable's path from /proc/self/exe, and the cut after a path's last "/".
#include "platform/executablepath.h"

#include <unistd.h>

std::string folderOfPath(std::string_view path)
{
    const std::size_t last = path.rfind('/');
    if (last == std::string_view::npos)
        return {};
    return std::string(path.substr(0, last + 1));
}

std::string executablePath()
{
    // readlink does not say how long the target is: a result that fills the
    // buffer may have been cut, so try again with twice the room.
    std::string path(256, '\0');
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
        if (length < 0)
            return {};
        if (static_cast<std::size_t>(length) < path.size()) {
            path.resize(static_cast<std::size_t>(length));
            return path;
        }
        path.resize(path.size() * 2);
    }
}
