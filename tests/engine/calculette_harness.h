// SPDX-License-Identifier: MIT
// The headless calculator in a French locale, with the recording message boxes, driven by key
// names through the calculator's key dispatcher.
#pragma once

#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/headless.h"
#include "support/recordingboxes.h"
#include "support/scopedseparators.h"

class CalculetteHarness {
public:
    // One key by name: a digit, "," for the separator, "neg", "pi", "phi", "+", "-",
    // "*", "/", "%", "sqrt", "sq", "pow", "=", "C", "bs", "d2", "d4", "dall" (the
    // decimals buttons, pressed down), "copy", or "paste=TEXT".
    void press(std::string_view name)
    {
        static constexpr struct {
            std::string_view name;
            Key key;
        } kNames[] = {
            {",", Key::Separator}, {"neg", Key::Negate}, {"pi", Key::Pi}, {"phi", Key::Phi},
            {"+", Key::Add}, {"-", Key::Subtract}, {"*", Key::Multiply}, {"/", Key::Divide},
            {"%", Key::Percent}, {"sqrt", Key::SquareRoot}, {"sq", Key::Square}, {"pow", Key::Power},
            {"=", Key::Equals}, {"C", Key::Clear}, {"bs", Key::Backspace}, {"d2", Key::TwoDecimals},
            {"d4", Key::FourDecimals}, {"dall", Key::AllDecimals}, {"copy", Key::Copy},
        };
        if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
            return m_calc.press(static_cast<Key>(static_cast<int>(Key::Digit0) + (name[0] - '0')));
        if (name.substr(0, 6) == "paste=") {
            clipboard = std::string(name.substr(6));
            return m_calc.press(Key::Paste);
        }
        for (const auto& [known, key] : kNames)
            if (name == known)
                return m_calc.press(key);
        throw std::invalid_argument("unknown key " + std::string(name));
    }

    // Keys separated by blanks.
    void run(std::string_view keys)
    {
        std::istringstream in{std::string(keys)};
        for (std::string key; in >> key;)
            press(key);
    }

    std::string shown() const { return display.text(); }

private:
    // Separators as in a French locale, set before the calculator copies the decimal one.
    ScopedSeparators m_separators{',', ' '};
    HeadlessCalculette<RecordingBoxes> m_calc;

public:
    int& mode = m_calc.decimals;  // 0 all decimals, 2 or 4
    std::string& clipboard = m_calc.clipboard.held;
    RecordingBoxes& boxes = m_calc.boxes;
    StringDisplay& display = m_calc.display;
    Calculette& calc = m_calc.calc;
};
