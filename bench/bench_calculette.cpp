// SPDX-License-Identifier: MIT
// Speed of the calculator's handlers: a typed calculation, huge pasted texts and every step after them.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/calculette.h"
#include "engine/fpenv.h"
#include "engine/errorbox.h"
#include "engine/guard.h"
#include "engine/headless.h"
#include "support/scopedseparators.h"

namespace {

struct SilentBoxes : MessageBoxService {
    void show(const std::string&, const std::string&, MessageIcon) override {}
};

using Machine = HeadlessCalculette<SilentBoxes>;

// 12,5 × 3 ÷ 7 = as keys, then C.
void typedCalculation(benchmark::State& state)
{
    fpu::initialise();
    const ScopedSeparators french(',', ' ');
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
        m.clipboard.held = text;
        m.calc.PopUpCollerClick();
        benchmark::DoNotOptimize(m.display.text());
        m.calc.RazEcran();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(pasteLeadingZeros)->Arg(1000)->Arg(1 << 20)->Arg(1 << 23);

// A pasted run of digits that is no number (it overflows), 1 MB and 20 MB long.
std::string longDigits(benchmark::State& state)
{
    std::string text(static_cast<std::size_t>(state.range(0)), '0');
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char>('1' + i % 9);
    return text;
}

constexpr std::int64_t kOneMegabyte = std::int64_t{1} << 20;
constexpr std::int64_t kTwentyMegabytes = 20 * kOneMegabyte;

void longPaste(benchmark::State& state)
{
    Machine m;
    m.clipboard.held = longDigits(state);
    for (auto _ : state) {
        m.calc.PopUpCollerClick();
        state.PauseTiming();
        m.calc.RazEcran();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(longPaste)->Arg(kOneMegabyte)->Arg(kTwentyMegabytes)->Unit(benchmark::kMillisecond)->Iterations(20);

// An operator on the pasted digits, through the guard: the conversion error
// and its message in the general error box.
void longOperator(benchmark::State& state)
{
    fpu::initialise();
    Machine m;
    m.clipboard.held = longDigits(state);
    m.calc.PopUpCollerClick();
    for (auto _ : state)
        guardedWith([&] { m.calc.press(Key::Add); },
                    [&](const std::string& message) { ShowGeneralError(m.boxes, message); });
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(longOperator)->Arg(kOneMegabyte)->Arg(kTwentyMegabytes)->Unit(benchmark::kMillisecond);

// Each Backspace removes one character of the pasted digits.
void longBackspace(benchmark::State& state)
{
    Machine m;
    m.clipboard.held = longDigits(state);
    m.calc.PopUpCollerClick();
    for (auto _ : state)
        m.calc.RetourArriere();
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(longBackspace)->Arg(kOneMegabyte)->Arg(kTwentyMegabytes)->Unit(benchmark::kMillisecond);

// "C" on the pasted digits.
void longClear(benchmark::State& state)
{
    Machine m;
    m.clipboard.held = longDigits(state);
    for (auto _ : state) {
        state.PauseTiming();
        m.calc.PopUpCollerClick();
        state.ResumeTiming();
        m.calc.RemiseAZeroTotale();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
// Few iterations: refilling the display between them costs more than the step.
BENCHMARK(longClear)->Arg(kOneMegabyte)->Arg(kTwentyMegabytes)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
