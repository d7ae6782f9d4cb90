#pragma once

// The full logger memory the download benchmarks fetch.

#include "LoggerMemory.h"

#include <QByteArray>
#include <QDateTime>

namespace bench {

constexpr int kFullSize = lx742::sim::LoggerMemory::kLoggerSize;
// 1,004 blocks of 65 bytes and their 8-byte acknowledgements at 9600 8N1.
constexpr double kWireSeconds = 76.4;

// Four data sets whose last byte is the memory's last (EndAddress = 64,255):
// the 1,024-byte header, then per set 14 header bytes, 2 bytes a reading and
// a 2-byte end marker.
inline QByteArray fullImage() {
    constexpr int kSets = 4;
    constexpr int kReadingsPerSet = 7896; // 4 * (16 + 2 * 7896) = 64256 - 1024
    std::vector<lx742::sim::DataSetSpec> sets;
    for (int s = 0; s < kSets; ++s) {
        lx742::sim::DataSetSpec set;
        set.start = QDateTime(QDate(2026, 6, 1 + s), QTime(8, 0));
        set.intervalSeconds = 1;
        for (int i = 0; i < kReadingsPerSet; ++i)
            set.tenths.push_back(400 + (i * 37 + s * 11) % 500);
        sets.push_back(set);
    }
    return lx742::sim::LoggerMemory::build(sets).image();
}

} // namespace bench
