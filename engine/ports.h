// SPDX-License-Identifier: MIT
// The interfaces through which the calculator reaches its window: display,
// decimals buttons, clipboard and message boxes. All text is Windows-1252.
#pragma once

#include <string>

// The display line. It keeps a text only up to its first NUL, as an edit
// control does, so what it shows is what ParseNumber reads. setText does
// nothing when the kept text is unchanged; otherwise it changes the text and
// notifies the calculator (EcranChange) before it returns.
class DisplayPort {
public:
    virtual ~DisplayPort() = default;
    virtual std::string text() const = 0;
    virtual void setText(const std::string& text) = 0;
    virtual void moveCaretToEnd() = 0;
};

// The three grouped decimals buttons; exactly one is down.
class DecimalsButtons {
public:
    virtual ~DecimalsButtons() = default;
    virtual bool deuxDecimalesDown() const = 0;
    virtual bool quatreDecimalesDown() const = 0;
};

class ClipboardPort {
public:
    virtual ~ClipboardPort() = default;
    virtual std::string text() const = 0;
    virtual void setText(const std::string& text) = 0;
};

enum class MessageIcon { Error, Warning };

// A modal box with one OK button; returns when the user has closed it.
class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    virtual void show(const std::string& text, const std::string& caption, MessageIcon icon) = 0;
};
