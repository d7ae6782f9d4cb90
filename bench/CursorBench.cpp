// Moving a line cursor across a graph of 100,000 points: every figure of the
// window follows each move (cursor texts and lines, extremes, averages, the
// Leq between the cursors), offscreen.
#include "BenchTiming.h"
#include "chart/Chart.h"
#include "forms/graph/TwoThumbSlider.h"
#include "forms/graph/Ugraph.h"
#include "graph/Annotations.h"
#include "graph/LineCursorIndexes.h"
#include "settings/Conventions.h"

#include <QApplication>

#include <cmath>

using namespace lx742;

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    constexpr int kPoints = 100000;
    constexpr int kMoves = 50;
    const Conventions conventions;
    Annotations annotations;
    LineCursorIndexes cursors;
    TfrmGraph graph(GraphRole::File, conventions, annotations, cursors);
    graph.resize(1200, 800);
    graph.show();
    // The chart by its design name, as the tests find it.
    Chart &chart = *graph.findChild<Chart *>("Chart1");
    chart.setPoints(kPoints);
    for (int i = 0; i < kPoints; ++i)
        chart.setPoint(0, i, 46000.5 + i / 86400.0, float(60 + 20 * std::sin(i * 0.001)));
    graph.ShowGraphStatistics();
    QApplication::processEvents();
    auto *slider = graph.findChild<TwoThumbSlider *>("Slider1");
    if (!slider)
        return 1;
    int step = 0;
    const double ns = bench::medianNs(
        7, [] {},
        [&] {
            // From one end to the other, the widest stretch between the cursors.
            for (int m = 0; m < kMoves; ++m) {
                slider->setValue1((++step * 1999) % (kPoints / 2));
                QApplication::processEvents();
            }
        });
    bench::report("cursor_stats_100k_ms", ns / kMoves / 1e6, "ms");
    return 0;
}
