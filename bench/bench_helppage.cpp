// SPDX-License-Identifier: MIT
// How long the help viewer holds the window for one page of a given size and shape, and the memory it takes.
// Run with QT_QPA_PLATFORM=offscreen (or on a display): one iteration per page, from the call to
// the page laid out in full, as the window's scroll bars need it. peakMB is how far the resident
// size grew above the one at the call (memory freed by an earlier page is reused, so the figure
// of the first page of a run is its whole cost: run one page with --benchmark_filter for that).
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QWindow>

#include "platform/help/helpviewer.h"
#include "support/chmwriter.h"

namespace {

enum Shape { Paragraphs, OneParagraph, OneWord, LineBreaks, TableCells, ListItems, NarrowCell, LongLine, Count };
const char* const kShapeNames[Count] = {"paragraphs", "oneParagraph", "oneWord",   "lineBreaks",
                                        "tableCells", "listItems",    "narrowCell", "longLine"};

// A page of about kilobytes KB of shape.
std::string page(Shape shape, std::size_t kilobytes)
{
    const std::size_t size = kilobytes << 10;
    const std::string sentence = "Calc Velmo calcule avec quatre-vingts bits et affiche le résultat. ";
    std::string body;
    body.reserve(size + 1024);
    const auto fill = [&](const std::string& unit) {
        while (body.size() < size)
            body += unit;
    };
    switch (shape) {
    case Paragraphs:
        fill("<p>" + sentence + sentence + sentence + sentence + sentence + sentence + "</p>\n");
        break;
    case OneParagraph:
        body = "<p>";
        fill(sentence);
        break;
    case OneWord:
        body = "<p>";
        fill(std::string(1024, 'a'));
        break;
    case LineBreaks:
        body = "<p>";
        fill("1<br>");
        break;
    case TableCells:
        body = "<table border=\"1\">";
        fill("<tr><td>1</td><td>2</td><td>3</td><td>4</td><td>5</td><td>6</td><td>7</td><td>8</td></tr>\n");
        body += "</table>";
        break;
    case ListItems:
        body = "<ul>";
        fill("<li>1\n");
        break;
    case NarrowCell:
        body = "<table width=\"1\"><tr><td><h1>";
        fill(std::string(1024, 'a'));
        break;
    case LongLine:
        body = "<pre>";
        fill(sentence);
        break;
    case Count:
        break;
    }
    return "<html><head><meta charset=\"utf-8\"></head><body>" + body + "</body></html>";
}

long peakKilobytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

long residentKilobytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

// Writing 5 sets the peak resident size back to the present one.
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

void OpenPage(benchmark::State& state)
{
    const auto shape = Shape(state.range(0));
    const auto kilobytes = std::size_t(state.range(1));
    state.SetLabel(kShapeNames[shape]);
    QTemporaryDir dir;
    const std::string file = dir.filePath(QStringLiteral("page.chm")).toStdString();
    chmwriter::save(file, chmwriter::build({
                              {"/#IVB", chmwriter::ivb({{7, 1}})},
                              {"/#STRINGS", std::string("\0/page.htm\0", 11)},
                              {"/page.htm", page(shape, kilobytes)},
                          }));
    long grown = 0;
    for (auto _ : state) {
        resetPeak();
        const long before = residentKilobytes();
        QWidget* viewer = HtmlHelpA(nullptr, file, HH_HELP_CONTEXT, 7, nullptr);
        auto* browser = viewer->findChild<QTextBrowser*>(QStringLiteral("helpBrowser"));
        while (!viewer->windowHandle()->isExposed())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        benchmark::DoNotOptimize(browser->document()->documentLayout()->documentSize());
        QCoreApplication::processEvents();
        grown = peakKilobytes() - before;
        state.PauseTiming();
        delete viewer;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["peakMB"] = double(grown) / 1024;
}

void Pages(benchmark::internal::Benchmark* b)
{
    for (int shape = 0; shape < Count; ++shape) {
        for (long kilobytes : {16, 64, 250, 1024, 30 << 10})
            b->Args({shape, kilobytes});
    }
}
BENCHMARK(OpenPage)->Apply(Pages)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
