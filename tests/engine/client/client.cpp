// SPDX-License-Identifier: MIT
// Drives the engine from outside the project: conversions, power, and the calculator on a string display.
#include <cstdio>
#include <string>

#include "engine/conversion.h"
#include "engine/errors.h"
#include "engine/fpenv.h"
#include "engine/headless.h"
#include "engine/power.h"
#include "engine/separators.h"
#include "support/scopedseparators.h"

namespace {

// Checks number formatting, parsing, powers and the calculator with plain printf lines instead of
// a test framework. Each expectation goes through one function that prints its result and adds to
// two shared counters, from which main builds the last line and the exit code: 0 when nothing
// failed, otherwise 1.
struct Boxes : MessageBoxService {
    void show(const std::string& text, const std::string&, MessageIcon) override { last = text; }
    std::string last;
};

int checks = 0;
int failures = 0;

void expect(bool ok, const char* what)
{
    std::printf("%s %s\n", ok ? "ok" : "FAIL", what);
    ++checks;
    failures += ok ? 0 : 1;
}

} // namespace

int main()
{
    fpu::initialise();
    // Has to come before the calculator is made, which copies the decimal separator at that
    // moment; the texts expected below, "0,33" and "524 288 KB", need both characters.
    const ScopedSeparators separators(',', ' ');

    expect(FormatFixed(1.0L / 3, 18, 2) == "0,33", "FormatFixed");
    expect(ParseNumber("  -3,25E2  ") == -325, "ParseNumber");
    expect(FormatPattern("#,###\" KB\"", 524288) == "524 288 KB", "FormatPattern");
    expect(FormatTemplate("%d MB", 76316) == "76316 MB", "FormatTemplate");
    expect(Puissance(2, 10) == 1024, "Puissance");
    expect(PuissanceEntiere(2, -1) == 0.5L, "PuissanceEntiere");

    HeadlessCalculette<Boxes> headless;
    Calculette& calc = headless.calc;
    const StringDisplay& display = headless.display;
    calc.PaveNumerique("2");
    calc.Operation(kCodeAddition, false);
    calc.PaveNumerique("3");
    calc.Operation(kCodeResultat, true);
    expect(display.text() == "5", "2 + 3 = shows 5");
    try {
        calc.PaveNumerique("7");
        calc.Operation(kCodeDivision, false);
        calc.PaveNumerique("0");
        calc.Operation(kCodeResultat, true);
        // Reached only if the division returned normally, so a missing exception counts as a
        // failure.
        expect(false, "7 / 0 = raises");
    } catch (const EZeroDivide&) {
        expect(true, "7 / 0 = raises");
    }
    std::printf("%d passed, %d failed\n", checks - failures, failures);
    return failures == 0 ? 0 : 1;
}
