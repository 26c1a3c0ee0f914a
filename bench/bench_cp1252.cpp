// SPDX-License-Identifier: MIT
// Speed of the Windows-1252 converter on megabyte texts, in both directions, and of the
// calculator's steps on long texts when the display and every clipboard access convert, as the window's do.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include <QString>

#include "engine/errorbox.h"
#include "engine/fpenv.h"
#include "engine/guard.h"
#include "engine/headless.h"
#include "platform/cp1252.h"

namespace {

constexpr std::size_t kMegabyte = std::size_t{1} << 20;

// Every byte in turn, the five undefined ones included.
std::string allBytes()
{
    std::string bytes(kMegabyte, '\0');
    for (std::size_t i = 0; i < kMegabyte; ++i)
        bytes[i] = static_cast<char>(i % 256);
    return bytes;
}

void DecodeAllBytes(benchmark::State& state)
{
    const std::string bytes = allBytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(fromCp1252(bytes));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kMegabyte));
}
BENCHMARK(DecodeAllBytes)->Unit(benchmark::kMillisecond);

// The worst case of decoding: every byte is undefined and stops iconv.
void DecodeUndefinedBytes(benchmark::State& state)
{
    const std::string bytes(kMegabyte, '\x81');
    for (auto _ : state)
        benchmark::DoNotOptimize(fromCp1252(bytes));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kMegabyte));
}
BENCHMARK(DecodeUndefinedBytes)->Unit(benchmark::kMillisecond);

void EncodeAllBytes(benchmark::State& state)
{
    const QString text = fromCp1252(allBytes());
    for (auto _ : state)
        benchmark::DoNotOptimize(toCp1252(text));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kMegabyte));
}
BENCHMARK(EncodeAllBytes)->Unit(benchmark::kMillisecond);

// The worst case of encoding: no character has a byte.
void EncodeUnmapped(benchmark::State& state)
{
    const QString text(static_cast<qsizetype>(kMegabyte), QChar(0x4E2D));
    for (auto _ : state)
        benchmark::DoNotOptimize(toCp1252(text));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kMegabyte));
}
BENCHMARK(EncodeUnmapped)->Unit(benchmark::kMillisecond);

// The window's ports without the widgets: the display shows each final text
// converted, the clipboard holds a QString and converts on every access, and
// a box converts its text.
struct QtLikeDisplay : StringDisplay {
    void shown(const std::string& text) override
    {
        StringDisplay::shown(text);
        shownText = fromCp1252(text);
    }
    QString shownText;
};

struct QtLikeClipboard : ClipboardPort {
    std::string text() const override { return toCp1252(held); }
    void setText(const std::string& text) override { held = fromCp1252(text); }
    QString held;
};

struct QtLikeBoxes : MessageBoxService {
    void show(const std::string& text, const std::string&, MessageIcon) override
    {
        benchmark::DoNotOptimize(fromCp1252(text));
    }
};

struct QtLikeMachine : HeadlessCalculette<QtLikeBoxes, QtLikeDisplay, QtLikeClipboard> {
    explicit QtLikeMachine(benchmark::State& state)
    {
        fpu::initialise();
        std::string digits(static_cast<std::size_t>(state.range(0)), '0');
        for (std::size_t i = 0; i < digits.size(); ++i)
            digits[i] = static_cast<char>('1' + i % 9);
        clipboard.held = fromCp1252(digits);
    }
};

constexpr std::int64_t kTwentyMegabytes = 20 * static_cast<std::int64_t>(kMegabyte);

void QtLikePaste(benchmark::State& state)
{
    QtLikeMachine m(state);
    for (auto _ : state) {
        m.calc.PopUpCollerClick();
        state.PauseTiming();
        m.calc.RazEcran();
        state.ResumeTiming();
    }
}
BENCHMARK(QtLikePaste)->Arg(kMegabyte)->Arg(kTwentyMegabytes)->Unit(benchmark::kMillisecond);

void QtLikeOperator(benchmark::State& state)
{
    QtLikeMachine m(state);
    m.calc.PopUpCollerClick();
    for (auto _ : state)
        guardedWith([&] { m.calc.press(Key::Add); },
                    [&](const std::string& message) { ShowGeneralError(m.boxes, message); });
}
BENCHMARK(QtLikeOperator)->Arg(kMegabyte)->Arg(kTwentyMegabytes)->Unit(benchmark::kMillisecond);

void QtLikeBackspace(benchmark::State& state)
{
    QtLikeMachine m(state);
    m.calc.PopUpCollerClick();
    for (auto _ : state)
        m.calc.RetourArriere();
}
BENCHMARK(QtLikeBackspace)->Arg(kMegabyte)->Arg(kTwentyMegabytes)->Unit(benchmark::kMillisecond);

void QtLikeClear(benchmark::State& state)
{
    QtLikeMachine m(state);
    for (auto _ : state) {
        state.PauseTiming();
        m.calc.PopUpCollerClick();
        state.ResumeTiming();
        m.calc.RemiseAZeroTotale();
    }
}
BENCHMARK(QtLikeClear)->Arg(kMegabyte)->Arg(kTwentyMegabytes)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
