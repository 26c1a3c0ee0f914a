// SPDX-License-Identifier: MIT
// The calculator over arbitrary sequences of keys, pastes and copies, each run through the handler guard.
//
// Input: one byte per key (the byte modulo the number of the calculator's keys); a paste takes
// the next byte as a length and that many bytes as the clipboard's text.
// Invariants after every key: the flags hold 0 or 1; the display is never
// empty, holds no NUL and has no leading "0" before a digit; the operator code
// is one of the buttons'; no register is infinite or NaN; the unit has the
// calculator's control word and no invalid, zero-divide or overflow flag; every
// error that reaches a box is one of the calculator's own, and the general
// error box shows it under the title with a final stop.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/calculette.h"
#include "engine/errorbox.h"
#include "engine/errors.h"
#include "engine/fpenv.h"
#include "engine/guard.h"
#include "engine/headless.h"
#include "fuzz/check.h"
#include "support/scopedseparators.h"

namespace {

struct CalculatorBoxes : MessageBoxService {
    void show(const std::string& text, const std::string& caption, MessageIcon) override
    {
        // Only Erreur1's warning is shown by the calculator itself.
        FUZZ_CHECK(text == "Entr\xE9" "e de la fonction incorrecte" && caption == "Calculette");
    }
};

// The general error box: every message it gets ends with a stop, under the title.
struct GeneralBoxes : MessageBoxService {
    void show(const std::string& text, const std::string& caption, MessageIcon icon) override
    {
        FUZZ_CHECK(!text.empty() && text.back() == '.');
        FUZZ_CHECK(caption == kApplicationTitle && icon == MessageIcon::Error);
    }
};

bool endsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The messages of the errors a handler may let out.
bool isCalculatorMessage(const std::string& message)
{
    return message == EInvalidOp().message() || message == EZeroDivide().message() ||
           message == EOverflow().message() ||
           (message.size() >= 2 && message.front() == '\'' &&
            endsWith(message, "' n'est pas une valeur en virgule flottante correcte"));
}

bool isFinite(Extended x) { return kindOf(x) == ExtendedKind::Zero || kindOf(x) == ExtendedKind::Finite; }

bool isFlag(std::uint8_t v) { return v == 0 || v == 1; }

void checkState(const Calculette& calc, const StringDisplay& display)
{
    FUZZ_CHECK(isFlag(calc.PremierSaisi) && isFlag(calc.SecondSaisi) && isFlag(calc.EcranAVider));
    const std::string& text = display.text();
    FUZZ_CHECK(!text.empty() && text.find('\0') == std::string::npos);
    FUZZ_CHECK(!(text.size() >= 2 && text[0] == '0' && Calculette::IsChiffre(text[1])));
    FUZZ_CHECK(calc.Operateur <= kCodeXPowerY);
    FUZZ_CHECK(isFinite(calc.Nombre1) && isFinite(calc.Nombre2) && isFinite(calc.Resultat));
    FUZZ_CHECK((fpu::controlWord() & fpu::kControlWordCompared) == (fpu::kControlWord & fpu::kControlWordCompared));
    FUZZ_CHECK((fpu::statusWord() & (fpu::kInvalid | fpu::kZeroDivide | fpu::kOverflow)) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fpu::initialise();
    const ScopedSeparators french(',', ' ');
    HeadlessCalculette<CalculatorBoxes> headless;
    GeneralBoxes general;

    for (std::size_t i = 0; i < size; ++i) {
        const auto key = static_cast<Key>(data[i] % kKeyCount);
        const auto handler = [&] { headless.press(key); };
        if (key == Key::Paste) {
            const std::size_t length = i + 1 < size ? data[++i] : 0;
            const std::size_t taken = length < size - i - 1 ? length : size - i - 1;
            headless.clipboard.held.assign(reinterpret_cast<const char*>(data) + i + 1, taken);
            i += taken;
        }
        guardedWith(handler, [&](const std::string& message) {
            FUZZ_CHECK(isCalculatorMessage(message));
            ShowGeneralError(general, message);
        });
        checkState(headless.calc, headless.display);
    }
    return 0;
}
