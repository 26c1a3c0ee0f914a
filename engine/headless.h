// SPDX-License-Identifier: MIT
// The calculator without a window, for tests, fuzzing, benchmarks and programs that drive it:
// a string display wired to it, decimals buttons and a clipboard held in plain values, and
// message boxes of the caller's choosing.
#pragma once

#include <concepts>
#include <string>

#include "engine/calculette.h"
#include "engine/ports.h"
#include "engine/stringdisplay.h"

// A clipboard that holds its text as given.
struct HeldClipboard : ClipboardPort {
    std::string text() const override { return held; }
    void setText(const std::string& text) override { held = text; }
    std::string held;
};

// Boxes: the message boxes. Display: StringDisplay or a display derived from it (to see the
// final texts); its onChange is the calculator's. Clipboard: any clipboard port.
// The calculator copies the locale's decimal separator when it is built: set it before.
template <typename Boxes, typename Display = StringDisplay, typename Clipboard = HeldClipboard>
    requires std::derived_from<Boxes, MessageBoxService> && std::derived_from<Display, StringDisplay> &&
             std::derived_from<Clipboard, ClipboardPort>
class HeadlessCalculette : public DecimalsButtons {
public:
    HeadlessCalculette() : calc(display, *this, clipboard, boxes)
    {
        // Without it a change would reach the display only: EcranChange strips the leading
        // zeros and keeps the state's flags.
        display.onChange = [this] { calc.EcranChange(); };
        calc.RazEcran();
    }
    HeadlessCalculette(const HeadlessCalculette&) = delete;
    HeadlessCalculette& operator=(const HeadlessCalculette&) = delete;

    // A key, as the window's button: the decimals keys first put their button down.
    void press(Key key)
    {
        if (key == Key::TwoDecimals) decimals = 2;
        if (key == Key::FourDecimals) decimals = 4;
        if (key == Key::AllDecimals) decimals = 0;
        calc.press(key);
    }

    bool deuxDecimalesDown() const override { return decimals == 2; }
    bool quatreDecimalesDown() const override { return decimals == 4; }

    int decimals = 0;  // the button down: 0 all decimals, 2 or 4
    Boxes boxes;
    Display display;
    Clipboard clipboard;
    Calculette calc;
};
