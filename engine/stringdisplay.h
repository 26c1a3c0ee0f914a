// SPDX-License-Identifier: MIT
// A display port over a plain string, for tests and programs that drive the calculator headless.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/ports.h"

// Runs onChange (normally Calculette::EcranChange) after every real change.
// Like an edit control, it keeps the text up to its first NUL, and setting the
// text puts the caret at its start, so the caret is at the end only when the
// calculator moved it there.
class StringDisplay : public DisplayPort {
public:
    std::function<void()> onChange;

    std::string text() const override { return m_text; }

    void setText(const std::string& text) override
    {
        const std::string_view kept = std::string_view(text).substr(0, text.find('\0'));
        if (kept == m_text)
            return;
        m_text = kept;
        m_caret = 0;
        if (onChange)
            onChange();
    }

    void moveCaretToEnd() override { m_caret = m_text.size(); }

    std::size_t caret() const noexcept { return m_caret; }

private:
    std::string m_text;
    std::size_t m_caret = 0;
};
