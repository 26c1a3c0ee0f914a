// SPDX-License-Identifier: MIT
// The running executable's full path, and the folder part of a path, both as the system's bytes.
#pragma once

#include <string>
#include <string_view>

// path up to and including its last "/", the only folder separator on Linux ("\\" and ":" are
// characters of a name); empty when it has none. Bytes are kept as they are, whatever their
// encoding: "/opt/calc:velmo" gives "/opt/".
std::string folderOfPath(std::string_view path);

// The full path of the running executable, as /proc/self/exe names it, of any
// length and in its own bytes; empty when the link cannot be read.
std::string executablePath();
