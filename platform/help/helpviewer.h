// SPDX-License-Identifier: MIT
// The help viewer behind HtmlHelpA: CHM topics shown in a Qt window.
#pragma once

#include <string>

#include "platform/help/helpcontext.h"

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
// as it quits. The web links of the pages (http, https, mailto) go through
// webPages, which must outlive the window; with none they are not followed.
// A reused window takes the webPages of the latest call.
QWidget* showHelpTopic(QWidget* owner, const QByteArray& file, HelpContext context,
                       WebPageOpener* webPages) noexcept;

// The system's entry point, as the calculator calls it. HH_HELP_CONTEXT is
// the one command there is: show the topic mapped to context. file is a path
// in the local 8-bit encoding. Unlike the system's, it is given where web
// links go: the opener of the calculator's services.
enum HtmlHelpCommand : unsigned { HH_HELP_CONTEXT = 0x000F };
QWidget* HtmlHelpA(QWidget* owner, const std::string& file, HtmlHelpCommand command, HelpContext context,
                   WebPageOpener* webPages) noexcept;
