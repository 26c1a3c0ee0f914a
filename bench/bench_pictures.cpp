// SPDX-License-Identifier: MIT
// Unpacking the prepared pictures the build packed: the skin at each screen factor above 1 (what
// its first paint there waits for), and the window icon's largest picture. Counters: pixels and
// stored bytes a second.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QResource>
#include <QString>

#include "platform/pictures/preparedpicture.h"
#include "screenfactors.h"

namespace {

void Unpack(benchmark::State& state, const QString& path)
{
    const QResource stored(path);
    if (!stored.isValid()) {
        state.SkipWithError("no such resource");
        return;
    }
    qint64 pixels = 0;
    for (auto _ : state) {
        const QImage image = preparedpicture::fromResource(path);
        benchmark::DoNotOptimize(image.constBits());
        pixels = qint64(image.width()) * image.height();
    }
    state.counters["pixels"] = benchmark::Counter(double(pixels), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["stored"] = benchmark::Counter(double(stored.size()), benchmark::Counter::kIsIterationInvariantRate,
                                                  benchmark::Counter::kIs1024);
}

const bool registered = [] {
    for (const char* factor : screenfactors::kNames)
        if (QString::fromLatin1(factor) != QLatin1String("1"))
            benchmark::RegisterBenchmark((std::string("UnpackSkin/") + factor + "x").c_str(), Unpack,
                                         QStringLiteral(":/skin/skin@%1x.bmp").arg(QLatin1String(factor)));
    benchmark::RegisterBenchmark("UnpackIcon/256", Unpack, QStringLiteral(":/icons/calcvelmo-256.bmp"));
    return true;
}();

} // namespace

BENCHMARK_MAIN();
