// SPDX-License-Identifier: MIT
// Speed of the number text conversions on display values and on pathological pasted texts.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/conversion.h"
#include "engine/errors.h"
#include "engine/fpenv.h"
#include "support/scopedseparators.h"

namespace {

// A quotient, a value with an integer part, a tiny one and one in exponent form.
const Extended kValues[] = {0xA.AAAAAAAAAAAAAABp-5L, 0xA.F715175AD2E1D00p+50L, 0xB.CE5086492111AEBp-70L,
                            0xB.F21E44003ACDD2Cp+993L};

// One iteration formats all four values, so the item count is iterations times four and the
// reported rate is per number, not per pass. The argument is the decimals passed to FormatFixed:
// 2, 4 or 18.
void formatFixed(benchmark::State& state)
{
    const int decimals = static_cast<int>(state.range(0));
    for (auto _ : state)
        for (const Extended x : kValues)
            benchmark::DoNotOptimize(FormatFixed(x, 18, decimals));
    state.SetItemsProcessed(state.iterations() * std::size(kValues));
}
BENCHMARK(formatFixed)->Arg(2)->Arg(4)->Arg(18);

void parseTypical(benchmark::State& state)
{
    // The commas are decimal separators only because main installs ',' before the benchmarks run.
    const std::string texts[] = {"12,5", "0,333333333333333333", "-1,84467440737095516E19", "1E-300"};
    for (auto _ : state)
        for (const std::string& text : texts)
            benchmark::DoNotOptimize(ParseNumber(text));
    state.SetItemsProcessed(state.iterations() * std::size(texts));
}
BENCHMARK(parseTypical);

void parseMegabyteOfZeros(benchmark::State& state)
{
    // 1 << 20 gives 1,048,576 characters; being all zeros, they keep the value at zero however
    // long the text is.
    const std::string text(1 << 20, '0');
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseNumber(text));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(parseMegabyteOfZeros)->Unit(benchmark::kMillisecond);

// Rejected: the digits overflow while they are read.
void parseFiveThousandDigits(benchmark::State& state)
{
    const std::string text(5000, '7');
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(ParseNumber(text));
            // Reached only if ParseNumber returns: the benchmark is then reported as failed
            // instead of timing an accepted text.
            state.SkipWithError("accepted");
        } catch (const EConvertError& e) {
            // The throw and the catch fall inside the timed loop, so the figure includes the cost
            // of the exception.
            benchmark::DoNotOptimize(e.message().size());
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(parseFiveThousandDigits)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    fpu::initialise();
    // A named object, so it lives until main returns and covers every benchmark run below.
    const ScopedSeparators french(',', ' ');
    benchmark::Initialize(&argc, argv);
    // Initialize has already removed the flags it knows from argv, so whatever remains is a
    // mistake and ends the program with 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
