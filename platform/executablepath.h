// SPDX-License-Identifier: MIT
// The running executable's full path, and the folder part of a path.
#pragma once

#include <string>
#include <string_view>

// path up to and including its last "\", ":" or "/"; empty when it has none.
// "C:\Outils\Calc\calc.exe" gives "C:\Outils\Calc\", "D:\calc.exe" gives "D:\".
std::string folderOfPath(std::string_view path);

// The full path of the running executable, as /proc/self/exe names it, of any
// length; empty when the link cannot be read.
std::string executablePath();
