// SPDX-License-Identifier: MIT
// The interfaces through which the calculator reaches its window: display,
// decimals buttons, clipboard and message boxes. All text is Windows-1252.
#pragma once

#include <string>
#include <string_view>

// The display rule, for a text of any character type: a display keeps a text
// only up to its first NUL, as an edit control does, so what it shows is what
// ParseNumber reads; an offered text whose kept part is the held one changes
// nothing. Sets kept to the part of offered that is kept and returns whether
// it differs from held.
template <typename Char>
constexpr bool keptDisplayText(std::basic_string_view<Char> held, std::basic_string_view<Char> offered,
                               std::basic_string_view<Char>& kept) noexcept
{
    kept = offered.substr(0, offered.find(Char{}));
    return kept != held;
}

// The display line, holding its text by the display rule. setText stores a
// changed text and notifies the calculator (changed, normally EcranChange)
// before it returns; once the outermost change is over, shown gets the final
// text once, so a change that the calculator corrects at once («01» to «1»)
// reaches the screen as its result only. When memory runs out on the way,
// std::bad_alloc goes on and the text before the change is held again.
class DisplayPort {
public:
    virtual ~DisplayPort() = default;
    std::string text() const { return m_text; }
    void setText(std::string_view text);
    virtual void moveCaretToEnd() = 0;

protected:
    // A new text is held; the calculator may change it again from here.
    virtual void changed() = 0;
    // The final text of a change, after the calculator has seen it.
    virtual void shown(const std::string& text) { (void)text; }

private:
    std::string m_text;
    int m_changing = 0;  // setText calls under way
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
