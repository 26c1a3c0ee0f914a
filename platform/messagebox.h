// SPDX-License-Identifier: MIT
// The message box service on Qt: plain text, one OK button, modal for the whole program.
#pragma once

#include <QString>

#include "engine/ports.h"

// The box is owned by the active window and blocks every window of the
// program until it is closed; the window that was active is activated again.
class QtMessageBoxService : public MessageBoxService {
public:
    void show(const std::string& text, const std::string& caption, MessageIcon icon) override;
};

// The text as the box shows it: a very long text is cut in its middle, and
// long runs without a blank get break opportunities, so the box fits the screen.
QString messageBoxText(const QString& text);
