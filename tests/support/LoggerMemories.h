#pragma once

// Logger memories the download tests of the core and of the windows share.

#include "LoggerMemory.h"

#include <QDateTime>
#include <cstdint>

namespace lx742::test {

// A data set of n readings starting at 60.0 dB and rising a tenth each.
inline sim::DataSetSpec risingDataSet(const QDateTime &start, int n, int intervalSeconds = 2,
                                      std::uint8_t flags = 0x08) {
    sim::DataSetSpec s;
    s.start = start;
    s.flags = flags;
    s.intervalSeconds = intervalSeconds;
    for (int i = 0; i < n; ++i)
        s.tenths.push_back(600 + i);
    return s;
}

// A moment of the day the tests' data sets are recorded on.
inline QDateTime onTestDay(int hour, int minute, int second = 0) {
    return QDateTime(QDate(2024, 3, 15), QTime(hour, minute, second));
}

// Four sets of six readings from 10:00, ten minutes apart, the third with its
// start marker cleared: the download finds a data error there.
struct DamagedMemory {
    sim::LoggerMemory memory;
    int thirdSet; // the address the third set starts at
};
inline DamagedMemory memoryWithDamagedThirdSet() {
    sim::LoggerMemory memory;
    memory.appendDataSet(risingDataSet(onTestDay(10, 0), 6));
    memory.appendDataSet(risingDataSet(onTestDay(10, 10), 6));
    const int third = memory.appendDataSet(risingDataSet(onTestDay(10, 20), 6));
    memory.appendDataSet(risingDataSet(onTestDay(10, 30), 6));
    memory.write(third, 0x00); // its start marker
    return {memory, third};
}

} // namespace lx742::test
