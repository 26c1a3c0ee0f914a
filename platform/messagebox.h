// SPDX-License-Identifier: MIT
// The message box service on Qt: plain text, one OK button, modal for the whole program.
#pragma once

#include <QString>

#include "engine/ports.h"

// The box is owned by the active window, centred over it by its frame and
// kept on its screen, whatever the text; it blocks every window of the
// program until it is closed, and the window that was active is activated again.
class QtMessageBoxService : public MessageBoxService {
public:
    void show(const std::string& text, const std::string& caption, MessageIcon icon) noexcept override;
};

// About forty rows of a box at its usual width.
constexpr int kMessageBoxRows = 40;

// The text as the box shows it, in at most about maxRows rows: a text of more
// rows keeps its first two thirds and its last third with " … " between
// them; line breaks become "\n", and runs without a blank get break
// opportunities so that the label can wrap them. Reads only the rows it
// keeps, so a text of any length costs the same.
QString messageBoxText(const QString& text, int maxRows = kMessageBoxRows);
