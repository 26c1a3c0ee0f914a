// SPDX-License-Identifier: MIT
// Cost of the error box for a pasted megabyte: the shown text cut from it, and the real box laid out and shown.
#include <benchmark/benchmark.h>

#include <string>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "platform/cp1252.h"
#include "platform/messagebox.h"

namespace {

constexpr std::size_t kMegabyte = std::size_t{1} << 20;

// The conversion error's text for a pasted run of digits, or of lines of "1".
std::string errorText(bool lines)
{
    std::string pasted;
    if (lines) {
        for (std::size_t i = 0; i < kMegabyte / 2; ++i)
            pasted += "1\n";
    } else {
        pasted.assign(kMegabyte, '9');
    }
    return "'" + pasted + "' n'est pas une valeur en virgule flottante correcte.";
}

void ShownText(benchmark::State& state)
{
    const QString text = fromCp1252(errorText(state.range(0) != 0));
    for (auto _ : state)
        benchmark::DoNotOptimize(messageBoxText(text));
}
BENCHMARK(ShownText)->ArgName("lines")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// From the service's call to the open box, the text's conversion included;
// the box is closed as soon as the modal loop runs.
void ShowBox(benchmark::State& state)
{
    const std::string text = errorText(state.range(0) != 0);
    QtMessageBoxService boxes;
    for (auto _ : state) {
        QTimer::singleShot(0, [] {
            if (QWidget* box = QApplication::activeModalWidget())
                box->close();
        });
        boxes.show(text, "Calc Velmo", MessageIcon::Error);
    }
}
BENCHMARK(ShowBox)->ArgName("lines")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget owner;
    owner.resize(648, 400);
    owner.show();
    owner.activateWindow();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
