// Restores arbitrary bytes as a graph file's chart state into a chart
// offscreen and draws it at two sizes, as opening a graph file and resizing
// its window do. A refused block leaves the chart as it was; an accepted one
// becomes the chart's state exactly. Run with a per-input time limit
// (scripts/fuzz gives -timeout): a block that makes restoring or drawing slow
// is a finding like a crash is.
#include "FuzzCheck.h"
#include "chart/Chart.h"
#include "chart/ChartStateCodec.h"

#include <QApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace lx742;

// Fontconfig keeps its font caches until the process ends; LeakSanitizer
// would report them at exit as if an input had leaked.
extern "C" const char *__lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QByteArray block(reinterpret_cast<const char *>(data), qsizetype(size));
    Chart chart;
    chart.resize(800, 500);
    const QByteArray before = chart.saveState();
    ChartContent decoded;
    const bool accepted = ChartStateCodec::decode(block, decoded);
    FUZZ_CHECK(chart.restoreState(block) == accepted);
    FUZZ_CHECK(chart.saveState() == (accepted ? ChartStateCodec::encode(decoded) : before));
    chart.replotNow();
    chart.toPixmap(QSize(400, 300));
    chart.resize(1200, 700);
    chart.replotNow();
    return 0;
}
