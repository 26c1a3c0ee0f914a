// SPDX-License-Identifier: MIT
// The calculator on a plain-string display, with fake decimals buttons and clipboard and the
// recording message boxes, driven by key names.
#pragma once

#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/calculette.h"
#include "engine/stringdisplay.h"
#include "support/recordingboxes.h"
#include "support/scopedseparators.h"

class CalculetteHarness : public DecimalsButtons, public ClipboardPort {
public:
    // Separators as in a French locale; the calculator copies the decimal one.
    CalculetteHarness() : calc(display, *this, *this, boxes)
    {
        display.onChange = [this] { calc.EcranChange(); };
        calc.RazEcran();
    }

    bool deuxDecimalesDown() const override { return mode == 2; }
    bool quatreDecimalesDown() const override { return mode == 4; }
    std::string text() const override { return clipboard; }
    void setText(const std::string& text) override { clipboard = text; }

    // One key: a digit, "," for the separator, "neg", "pi", "phi", "+", "-", "*",
    // "/", "%", "sqrt", "sq", "pow", "=", "C", "bs", "d2", "d4", "dall" (the
    // decimals buttons), "copy", or "paste=TEXT".
    void press(std::string_view key)
    {
        if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') calc.PaveNumerique(key);
        else if (key == ",") calc.VirguleButtonClick();
        else if (key == "neg") calc.ButtonNegClick();
        else if (key == "pi") calc.NombrePiButtonClick();
        else if (key == "phi") calc.NombrePhiButtonClick();
        else if (key == "+") calc.Operation(kCodeAddition, false);
        else if (key == "-") calc.Operation(kCodeSoustraction, false);
        else if (key == "*") calc.Operation(kCodeMultiplication, false);
        else if (key == "/") calc.Operation(kCodeDivision, false);
        else if (key == "%") calc.Operation(kCodePourcentage, false);
        else if (key == "sqrt") calc.Operation(kCodeRacineCarree, false);
        else if (key == "sq") calc.Operation(kCodePuissanceCarree, false);
        else if (key == "pow") calc.Operation(kCodeXPowerY, false);
        else if (key == "=") calc.Operation(kCodeResultat, true);
        else if (key == "C") calc.RemiseAZeroTotale();
        else if (key == "bs") calc.RetourArriere();
        else if (key == "d2") { mode = 2; calc.AfficheResultat(); }
        else if (key == "d4") { mode = 4; calc.AfficheResultat(); }
        else if (key == "dall") { mode = 0; calc.AfficheResultat(); }
        else if (key == "copy") calc.PopUpCopierClick();
        else if (key.substr(0, 6) == "paste=") { clipboard = std::string(key.substr(6)); calc.PopUpCollerClick(); }
        else throw std::invalid_argument("unknown key " + std::string(key));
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
    ScopedSeparators m_separators{',', ' '};

public:
    int mode = 0;  // 0 all decimals, 2 or 4
    std::string clipboard;
    RecordingBoxes boxes;
    StringDisplay display;
    Calculette calc;
};
