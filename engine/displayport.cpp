// SPDX-License-Identifier: MIT
// The display rule of the calculator's display port.
#include "engine/ports.h"

#include <new>

void DisplayPort::setText(std::string_view text)
{
    std::string_view kept;
    if (!keptDisplayText(std::string_view(m_text), text, kept))
        return;
    // Memory running out on the way (the calculator's copies, the screen's
    // conversion) brings the text before the change back: the port and the
    // screen never disagree. The old text's block stays alive meanwhile.
    std::string before;
    before.swap(m_text);
    try {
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
    } catch (const std::bad_alloc&) {
        m_text.swap(before);
        throw;
    }
}
