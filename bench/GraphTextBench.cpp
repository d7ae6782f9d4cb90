// Writes a graph of 100,000 points as tab-separated text and prints the
// median time of several runs: graph_text_write_100k_ms <value> ms.
#include "BenchTiming.h"
#include "files/GraphTextWriter.h"
#include "graph/DateTimeValue.h"

#include <QTemporaryDir>
#include <vector>

using namespace lx742;

int main() {
    constexpr int kPoints = 100000;
    constexpr int kRuns = 7;

    PointVectors points;
    const double start = toDateTimeValue(QDateTime(QDate(2026, 12, 15), QTime(23, 0, 0)));
    for (int i = 0; i < kPoints; ++i) {
        // At 0.2 s a point, index 18,000 falls on midnight and the last point on 04:33:19.8 the
        // next day.
        points.xs.push_back(start + i * 0.2 / kSecondsPerDay); // crosses midnight
        points.ys.push_back(30.0f + float(i % 1000) / 10.0f);
    }
    // Locale and short date format are set here, so neither depends on the machine the benchmark
    // runs on.
    Conventions conventions;
    conventions.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    conventions.shortDateFormat = "M/d/yyyy";

    QTemporaryDir dir;
    const QString file = dir.filePath("bench.txt");
    bool complete = true;
    const double ns = bench::medianNs(
        kRuns, [] {},
        [&] {
            const GraphTextWriter writer(conventions, '\t');
            // After a run with the wrong line count the later ones skip the write; their short
            // times are never printed, because the program then returns 1.
            complete =
                complete && writer.WriteGraphText(points, file, {1, kPoints}).lines == kPoints;
        });
    if (!complete)
        return 1;
    bench::report("graph_text_write_100k_ms", ns / 1e6, "ms");
    return 0;
}
