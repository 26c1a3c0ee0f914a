// SPDX-License-Identifier: MIT
// The display rule of the calculator's display port.
#include "engine/ports.h"

void DisplayPort::setText(std::string_view text)
{
    std::string_view kept;
    if (!keptDisplayText(std::string_view(m_text), text, kept))
        return;
    m_text.assign(kept);
    m_text.shrink_to_fit();  // a short text after a long one gives the long one's memory back
    struct Depth {
        int& count;
        explicit Depth(int& c) : count(++c) {}
        ~Depth() { --count; }
    };
    {
        const Depth depth(m_changing);
        changed();
    }
    if (m_changing == 0)
        shown(m_text);
}
