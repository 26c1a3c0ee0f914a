// SPDX-License-Identifier: MIT
// Speed of the Windows-1252 converter on megabyte texts, in both directions.
#include <benchmark/benchmark.h>

#include <string>

#include <QString>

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

} // namespace

BENCHMARK_MAIN();
