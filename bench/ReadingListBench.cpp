// A reading list of a million lines, as the program's own graph text file
// holds them: opening it, graphing it into a chart, saving it again, and
// the memory the list and the chart hold together.
#include "BenchTiming.h"
#include "chart/Chart.h"
#include "files/GraphTextWriter.h"
#include "files/GridTextWriter.h"
#include "files/ReadingsGraph.h"
#include "files/TextFileReader.h"
#include "graph/DateTimeValue.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdlib>

using namespace lx742;

namespace {

constexpr int kLines = 1000000;
constexpr int kRuns = 3;
constexpr float kNull = 9999.0f;

// VmRSS of this process in MB.
double residentMb() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

// What the graph window does with a list: check the ends, convert, show.
bool graphInto(Chart &chart, const ReadingTable &table, const DateTimeText &dates) {
    ReadingsGraph graph = readingsGraphEnds(table, dates);
    if (graph.outcome != ReadingsGraph::Outcome::Ready)
        return false;
    fillReadingsGraph(graph, table, dates, kNull);
    chart.setPoints(int(graph.x.size()));
    chart.setPointBlock(0, graph.x.data(), graph.y.data(), int(graph.x.size()));
    chart.setManualScaleX(graph.minX, graph.maxX);
    return true;
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    // Two-digit years and a 12-hour long time format: the slower paths.
    const Conventions conventions =
        Conventions::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates));

    QTemporaryDir dir;
    const QString path = dir.filePath("readings.txt");
    {
        PointVectors points;
        const double start = toDateTimeValue(QDate(2026, 12, 14), QTime(8, 0));
        points.xs.reserve(kLines);
        points.ys.reserve(kLines);
        for (int i = 0; i < kLines; ++i) {
            points.xs.push_back(start + i * 0.5 / kSecondsPerDay); // crosses several midnights
            points.ys.push_back(float(60 + 20 * std::sin(i * 0.01)));
        }
        if (GraphTextWriter(conventions, '\t').WriteGraphText(points, path, {1, kLines}).lines !=
            kLines)
            return EXIT_FAILURE;
    }

    TextReadResult read;
    const double openNs = bench::medianNs(
        kRuns, [&] { read = TextReadResult(); },
        [&] { read = ReadTextFile(path, FieldSeparators::txt()); });
    if (read.outcome != TextReadResult::Outcome::Read || read.table.lineCount() != kLines)
        return EXIT_FAILURE;

    const DateTimeText dates(conventions, QDate(2026, 12, 15));
    std::unique_ptr<Chart> chart;
    bool graphed = true;
    const double graphNs = bench::medianNs(
        kRuns, [&] { chart = std::make_unique<Chart>(); },
        [&] { graphed = graphed && graphInto(*chart, read.table, dates); });
    if (!graphed || chart->points() != kLines || chart->isNull(0, kLines - 1))
        return EXIT_FAILURE;

    const QString saved = dir.filePath("saved.txt");
    bool written = true;
    const double saveNs = bench::medianNs(
        kRuns, [] {},
        [&] {
            written = written && SaveGridText(read.table, saved, '\t', {1, kLines}).lines == kLines;
        });
    if (!written)
        return EXIT_FAILURE;

    bench::report("text_open_1m_s", openNs / 1e9, "s");
    bench::report("list_to_graph_1m_s", graphNs / 1e9, "s");
    bench::report("text_save_1m_s", saveNs / 1e9, "s");
    bench::report("list_1m_rss_mb", residentMb(), "MB");
    return 0;
}
