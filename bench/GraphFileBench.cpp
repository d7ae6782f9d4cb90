// Saving and opening a graph file of a long recording: the chart's state
// block and the file around it.
#include "BenchTiming.h"
#include "chart/Chart.h"
#include "chart/ChartStateCodec.h"
#include "files/GraphFile.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cmath>
#include <cstdlib>

using namespace lx742;

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    // The longest recording a graph file may hold (the count field takes five digits).
    constexpr int kPoints = int(ChartStateCodec::kMaxPoints);
    Chart chart;
    chart.setPoints(kPoints);
    for (int i = 0; i < kPoints; ++i)
        chart.setPoint(0, i, 46000.5 + i * 0.1 / 86400.0, float(60 + 20 * std::sin(i * 0.01)));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.ghf"));
    bool ok = true;
    const double saveNs = bench::medianNs(
        9, [] {},
        [&] { ok &= GraphFile::save(path, chart.saveState()) == SaveError::None; });

    Chart opened;
    const double loadNs = bench::medianNs(
        9, [] {},
        [&] {
            QByteArray block;
            ok &= GraphFile::load(path, block) == GraphFile::LoadResult::Ok &&
                  opened.restoreState(block);
        });
    if (!ok || opened.points() != kPoints)
        return EXIT_FAILURE;
    bench::report("ghf_save_100k_ms", saveNs / 1e6, "ms");
    bench::report("ghf_load_100k_ms", loadNs / 1e6, "ms");
    return 0;
}
