// Writes a graph of 100,000 points as tab-separated text and prints the
// median time of several runs: graph_text_write_100k_ms <value> ms.
#include "files/GraphTextWriter.h"
#include "graph/DateTimeValue.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <vector>

using namespace lx742;

int main() {
    constexpr int kPoints = 100000;
    constexpr int kRuns = 7;

    PointVectors points;
    const double start = toDateTimeValue(QDateTime(QDate(2026, 12, 15), QTime(23, 0, 0)));
    for (int i = 0; i < kPoints; ++i) {
        points.xs.push_back(start + i * 0.2 / kSecondsPerDay); // crosses midnight
        points.ys.push_back(30.0f + float(i % 1000) / 10.0f);
    }
    Conventions conventions;
    conventions.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    conventions.shortDateFormat = "M/d/yyyy";

    QTemporaryDir dir;
    const QString file = dir.filePath("bench.txt");
    std::vector<qint64> ms;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        const GraphTextWriter writer(conventions, '\t');
        const auto result = writer.WriteGraphText(points, file, {1, kPoints});
        ms.push_back(timer.elapsed());
        if (result.lines != kPoints)
            return 1;
    }
    std::sort(ms.begin(), ms.end());
    QTextStream(stdout) << "graph_text_write_100k_ms " << ms[kRuns / 2] << " ms\n";
    return 0;
}
