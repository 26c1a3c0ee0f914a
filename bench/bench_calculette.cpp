// SPDX-License-Identifier: MIT
// Speed of the calculator's handlers: a typed calculation, and the normalisation of huge pasted texts.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/calculette.h"
#include "engine/fpenv.h"
#include "engine/separators.h"
#include "engine/stringdisplay.h"

namespace {

struct Ports : DecimalsButtons, ClipboardPort, MessageBoxService {
    bool deuxDecimalesDown() const override { return false; }
    bool quatreDecimalesDown() const override { return false; }
    std::string text() const override { return clip; }
    void setText(const std::string& text) override { clip = text; }
    void show(const std::string&, const std::string&, MessageIcon) override {}
    std::string clip;
};

struct Machine {
    Machine() : calc(display, ports, ports, ports)
    {
        display.onChange = [this] { calc.EcranChange(); };
        calc.RazEcran();
    }
    StringDisplay display;
    Ports ports;
    Calculette calc;
};

// 12,5 × 3 ÷ 7 = as keys, then C.
void typedCalculation(benchmark::State& state)
{
    fpu::initialise();
    LocaleDecimalSeparator = ',';
    Machine m;
    for (auto _ : state) {
        m.calc.PaveNumerique("1");
        m.calc.PaveNumerique("2");
        m.calc.VirguleButtonClick();
        m.calc.PaveNumerique("5");
        m.calc.Operation(kCodeMultiplication, false);
        m.calc.PaveNumerique("3");
        m.calc.Operation(kCodeDivision, false);
        m.calc.PaveNumerique("7");
        m.calc.Operation(kCodeResultat, true);
        benchmark::DoNotOptimize(m.display.text());
        m.calc.RemiseAZeroTotale();
    }
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(typedCalculation);

// A pasted run of zeros followed by a digit: one pass, whatever its length.
void pasteLeadingZeros(benchmark::State& state)
{
    Machine m;
    const std::string text = std::string(static_cast<std::size_t>(state.range(0)), '0') + "5";
    for (auto _ : state) {
        m.ports.clip = text;
        m.calc.PopUpCollerClick();
        benchmark::DoNotOptimize(m.display.text());
        m.calc.RazEcran();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(pasteLeadingZeros)->Arg(1000)->Arg(1 << 20)->Arg(1 << 23);

} // namespace

BENCHMARK_MAIN();
