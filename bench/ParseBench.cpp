// Parsing a full logger memory and showing its first data set, as the data
// logger window does after a download.
#include "BenchTiming.h"
#include "chart/Chart.h"
#include "logger/MemoryImageParser.h"
#include "logger/MemoryLayout.h"

#include <QApplication>

#include <memory>

using namespace lx742;

namespace {

// Four sets of 7,896 readings fill the memory to its last address, 64,255.
constexpr int kSets = 4;
constexpr int kReadingsPerSet = 7896;

QByteArray fullMemory() {
    QByteArray image(MemoryLayout::kMemorySize, '\0');
    // Keeps only the low byte of the value, so wider numbers are stored by two calls, high byte
    // first: 64,255 becomes 0xFA at 12 and 0xFF at 13.
    auto put = [&](int at, int value) { image[at] = char(value); };
    put(9, 0);
    put(10, kSets);
    put(12, 64255 >> 8);
    put(13, 64255 & 0xFF);
    int b = MemoryLayout::kHeaderSize;
    for (int k = 0; k < kSets; ++k) {
        // The last two bytes give the set's number of readings, 7,896 as 0x1E and 0xD8; they must
        // agree with the loop that writes the readings below.
        const int header[] = {0xA5,
                              0x5A,
                              0x08,
                              0x24,
                              0x03,
                              0x15,
                              0x10,
                              0x30,
                              0x00,
                              0x00,
                              0x01,
                              0x00,
                              kReadingsPerSet >> 8,
                              kReadingsPerSet & 0xFF};
        for (int i = 0; i < 14; ++i)
            put(b + i, header[i]);
        for (int j = 0; j < kReadingsPerSet; ++j) {
            // Levels run from 40.0 to 99.9 dB in tenths, and k shifts the pattern from set to set:
            // k = 1, j = 20 gives 551, stored as 0x02 and 0x27.
            const int tenths = 400 + (j * 37 + k * 11) % 600;
            put(b + 14 + 2 * j, tenths >> 8);
            put(b + 15 + 2 * j, tenths & 0xFF);
        }
        put(b + 14 + 2 * kReadingsPerSet, 0x5A);
        put(b + 15 + 2 * kReadingsPerSet, 0xA5);
        // Steps over 14 header bytes, the readings and the 2-byte end marker, 15,808 bytes in all,
        // so the next set follows without a gap.
        b += 16 + 2 * kReadingsPerSet;
    }
    return image;
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    const QByteArray image = fullMemory();
    const QDateTime now = QDateTime::currentDateTime();
    DataSetStore store;
    std::unique_ptr<Chart> chart;
    bool parsed = true;
    const double ns = bench::medianNs(
        9,
        [&] {
            // Every run gets an empty store and a new chart, already shown and with its pending
            // events handled, so none of that is timed.
            store = DataSetStore();
            chart = std::make_unique<Chart>();
            chart->resize(1200, 600);
            chart->show();
            QApplication::processEvents();
        },
        [&] {
            BadSet bad;
            // The parse stands before the && so that it runs every time, even after an earlier
            // failure; parsed stays false once any run fails.
            parsed = ParseMemoryImage(image, MemoryLayout::endAddressOf(image), now, store, bad) ==
                         ParseResult::Ok &&
                     parsed;
            // The first set's readings lie at the start of Times and Levels, so its count alone
            // bounds what is drawn.
            const int n = store.SetCount[0];
            chart->setSubsets(1);
            chart->setPoints(n);
            chart->setManualScaleY(30, 130);
            chart->setManualScaleX(store.Times[0], store.Times[n - 1]);
            chart->setPointBlock(0, store.Times.data(), store.Levels.data(), n);
            chart->replotNow();
        });
    if (!parsed || store.Levels.size() != size_t(kSets * kReadingsPerSet))
        return 1;
    bench::report("parse_full_ms", ns / 1e6, "ms");
    return 0;
}
