// The Noise Figures window over a graph of a million points (about 11.5 days
// a second apart): the figures of the whole graph worked out from the chart
// (readings, every figure, the dose build-up of each criterion), and a move
// of a line cursor followed by the window between the cursors, offscreen.
#include "BenchTiming.h"
#include "chart/Chart.h"
#include "forms/figures/GraphNoiseFigures.h"
#include "forms/figures/Unoisefigures.h"
#include "forms/graph/TwoThumbSlider.h"
#include "forms/graph/Ugraph.h"
#include "graph/GraphStatistics.h"
#include "session/ProgramState.h"

#include <QApplication>

#include <cmath>

using namespace lx742;

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    constexpr int kPoints = 1000000;
    constexpr int kMoves = 10;
    ProgramState program{Conventions()};
    TfrmGraph graph(GraphRole::File, program.conventions(), program.annotations, program.cursors);
    graph.resize(1200, 800);
    graph.show();
    // The chart by its design name, as the tests find it.
    Chart &chart = *graph.findChild<Chart *>("Chart1");
    chart.setPoints(kPoints);
    for (int i = 0; i < kPoints; ++i) {
        const double level = 65 + 15 * std::sin(i * 0.001) + (i % 101 == 0 ? 25 : 0);
        chart.setPoint(0, i, 46000.0 + i / 86400.0, float(std::round(level * 10) / 10));
    }
    graph.setWeighting(Weighting::A);
    graph.ShowGraphStatistics();
    QApplication::processEvents();

    NoiseFigureSettings settings;
    settings.criteria = {"osha-pel", "osha-hc", "niosh", "acgih", "iso"};
    settings.shiftHours = 8;
    double check = 0;
    const double wholeNs = bench::medianNs(5, [] {}, [&] {
        const GraphNoiseFigures g = graphNoiseFigures(graph, settings);
        check += *g.figures.levels.leq + double(g.doses.back().points.size());
    });

    program.settings.noiseFigures = settings;
    program.settings.noiseFigures.betweenCursors = true;
    TfrmNoiseFigures window(program);
    window.resize(1000, 600);
    window.show();
    window.setGraph(&graph);
    QApplication::processEvents();
    auto *slider = graph.findChild<TwoThumbSlider *>("Slider1");
    if (!slider)
        return 1;
    int step = 0;
    const double moveNs = bench::medianNs(5, [] {}, [&] {
        for (int m = 0; m < kMoves; ++m) {
            // Cursor A across the first half, B at the end: half a million
            // readings and more between them.
            slider->setValue1((++step * 19997) % (kPoints / 2));
            QApplication::processEvents();
            QApplication::processEvents();
        }
    });
    check += window.figures().figures.readings;
    if (!std::isfinite(check))
        return 1;
    bench::report("noise_figures_graph_1m_ms", wholeNs / 1e6, "ms");
    bench::report("noise_figures_window_cursor_1m_ms", moveNs / kMoves / 1e6, "ms");
    return 0;
}
