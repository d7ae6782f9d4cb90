// The real-time graph's costs: appending one sample as the recording grows,
// and one full redraw of a long recording; restoring and drawing a graph
// file's annotations, whose cost per annotation must not grow with their number.
#include "BenchTiming.h"
#include "chart/Chart.h"
#include "chart/ChartStateCodec.h"

#include <QApplication>

#include <cmath>
#include <memory>

using namespace lx742;

namespace {

constexpr int kPoints = 100000;
constexpr double kStart = 46000.5;
constexpr double kStep = 0.1 / 86400.0; // 0.1 s between samples
// One batch holds the same number of scale steps wherever it lies; a sample
// costs tens of nanoseconds, so a batch of ten steps keeps timer noise out.
constexpr int kBatch = 3000;

float level(int i) {
    return float(60.0 + 20.0 * std::sin(i * 0.01) + (i * 7919 % 100) / 10.0);
}

// What the real-time graph does for one sample, short of redrawing.
void appendSample(Chart &chart, int i) {
    const double t = kStart + i * kStep;
    chart.setPoint(0, i, t, level(i));
    if (chart.manualMaxX() < t)
        chart.setManualScaleX(kStart, t + 30.0 / 86400.0);
    chart.refresh();
}

std::unique_ptr<Chart> preparedChart() {
    auto chart = std::make_unique<Chart>();
    chart->resize(1200, 600);
    chart->setPoints(kPoints);
    chart->setManualScaleY(30, 130);
    chart->setManualScaleX(kStart, kStart + 2000 * 0.1 / 86400.0);
    return chart;
}

// Nanoseconds per sample for a batch of appends starting at index `from`.
double appendCost(int from) {
    std::unique_ptr<Chart> chart;
    const double ns = bench::medianNs(
        15,
        [&] {
            chart = preparedChart();
            for (int i = 0; i < from; ++i)
                appendSample(*chart, i);
            chart->replotNow();
        },
        [&] {
            for (int i = from; i < from + kBatch; ++i)
                appendSample(*chart, i);
        });
    return ns / kBatch;
}

// Nanoseconds per annotation to restore a block holding `count` of them and
// draw the chart once.
double annotationCost(int count) {
    ChartContent content;
    content.settings.manualScaleX = true;
    content.settings.manualMinX = kStart;
    content.settings.manualMaxX = kStart + 1;
    for (int i = 0; i < count; ++i)
        content.annotations.insert(5 + i, {i % 2 ? 2 : 0, kStart + double(i) / count, 40.0 + i % 80,
                                           QStringLiteral("12:00:00\r61.0 dB"), QColor()});
    const QByteArray block = ChartStateCodec::encode(content);
    std::unique_ptr<Chart> chart;
    const double ns = bench::medianNs(
        5,
        [&] {
            chart = std::make_unique<Chart>();
            chart->resize(1200, 600);
        },
        [&] {
            chart->restoreState(block);
            chart->replotNow();
        });
    return ns / count;
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);

    const double early = appendCost(100);
    // The last batch ends at the 99,999th point.
    const double late = appendCost(kPoints - kBatch);
    bench::report("realtime_append_ratio", late / early, "ratio");

    auto chart = preparedChart();
    for (int i = 0; i < kPoints; ++i)
        appendSample(*chart, i);
    chart->setManualScaleX(kStart, kStart + kPoints * kStep);
    chart->replotNow();
    const double redrawNs = bench::medianNs(
        7, [] {}, [&] { chart->toPixmap(QSize(1200, 600)); });
    bench::report("graph_redraw_100k_ms", redrawNs / 1e6, "ms");

    const double fewNotes = annotationCost(1000);
    const double manyNotes = annotationCost(int(ChartStateCodec::kMaxAnnotations));
    bench::report("annotations_restore_draw_10k_us_each", manyNotes / 1e3, "us");
    // About 1 while restoring and drawing stay linear; 10 would be quadratic.
    bench::report("annotations_restore_draw_ratio", manyNotes / fewNotes, "ratio");
    return 0;
}
