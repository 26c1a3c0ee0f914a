// SPDX-License-Identifier: MIT
// A display port over a plain string, for tests and programs that drive the calculator headless.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "engine/ports.h"

// Runs onChange (normally Calculette::EcranChange) after every real change.
// Setting the text puts the caret at its start, as an edit control does, so
// the caret is at the end only when the calculator moved it there.
class StringDisplay : public DisplayPort {
public:
    std::function<void()> onChange;

    void moveCaretToEnd() override { m_caret = text().size(); }

    std::size_t caret() const noexcept { return m_caret; }
    // How many changes reached the screen, each with its final text.
    std::size_t shownCount() const noexcept { return m_shown; }

protected:
    void changed() override
    {
        m_caret = 0;
        if (onChange)
            onChange();
    }
    void shown(const std::string&) override { ++m_shown; }

private:
    std::size_t m_caret = 0;
    std::size_t m_shown = 0;
};
