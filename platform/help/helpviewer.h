// SPDX-License-Identifier: MIT
// The help viewer behind HtmlHelpA: CHM topics shown in a Qt window.
#pragma once

#include <cstdint>
#include <string>

class QByteArray;
class QWidget;
class WebPageOpener;

// Shows the help viewer of file at the topic that the file's own context map
// gives for context, and returns the viewer window, titled "Aide de Calc
// Velmo". file is the system's bytes, kept as they are to open the file (a
// folder named in Latin-1 works) and decoded only to show the path. The window
// is owned by owner (a top-level window transient for it, destroyed with it)
// or by no window when owner is null. One window per file is reused: raised,
// re-owned and set to the topic; a window that is not on screen opens beside
// owner (else the application's active window) on the same screen or, where
// the compositor places windows (Wayland), at its natural size wherever the
// compositor puts it. A missing, damaged or special file and an unmapped
// number are answered by the viewer's own French message in that window;
// nothing else changes. Escape and Ctrl+W close it; the application frees it
// as it quits.
QWidget* showHelpTopic(QWidget* owner, const QByteArray& file, std::uint32_t context) noexcept;

// The opener that web links of the help pages (http, https, mailto) go through; main gives
// the desktop's. With none, such links are not followed. opener must outlive the viewers.
void setHelpWebPageOpener(WebPageOpener* opener) noexcept;

// The system's entry point, as the calculator calls it. HH_HELP_CONTEXT is
// the one command there is: show the topic mapped to the context number given
// as data, a 32-bit number (a larger one maps no topic). file is a path in the
// local 8-bit encoding.
enum HtmlHelpCommand : unsigned { HH_HELP_CONTEXT = 0x000F };
QWidget* HtmlHelpA(QWidget* owner, const std::string& file, HtmlHelpCommand command, std::uintptr_t data) noexcept;
