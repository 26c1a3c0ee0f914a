// SPDX-License-Identifier: MIT
// The help viewer that stands in for HtmlHelpA: CHM topics shown in a Qt window.
#pragma once

#include <cstdint>
#include <string>

class QWidget;

// The one command the program uses: show the topic mapped to the context
// number given as data.
constexpr unsigned HH_HELP_CONTEXT = 0x000F;

// For HH_HELP_CONTEXT, shows the help viewer of file (a path in the local
// 8-bit encoding) at the topic that the file's own context map gives for data,
// and returns the viewer window; for any other command does nothing and
// returns nullptr. The window, titled "Aide de Calc Velmo", is owned by owner
// (a top-level window transient for it, destroyed with it) or by no window
// when owner is null. One window per file is reused: raised, re-owned and set
// to the topic. A missing or damaged file and an unmapped number are answered
// by the viewer's own French message in that window; nothing else changes.
QWidget* HtmlHelpA(QWidget* owner, const std::string& file, unsigned command, std::uintptr_t data) noexcept;
