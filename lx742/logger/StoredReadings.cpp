#include "StoredReadings.h"

#include "MemoryLayout.h"
#include "graph/GraphText.h"

#include <QDate>
#include <QTime>

namespace lx742 {

namespace {

constexpr double kHighestShown = 150.0;

// -1 when either digit is no decimal digit.
int bcd(std::uint8_t value) {
    const int high = value >> 4;
    const int low = value & 0x0F;
    return high <= 9 && low <= 9 ? high * 10 + low : -1;
}

// The entry's moment, or an invalid one when its fields form none. The meter's
// clock knows no time zones: its wall-clock time is kept as UTC, so that no
// system time zone can shift it or find it in a daylight-saving gap.
QDateTime entryTime(const QByteArray &image, int entry) {
    int field[6];
    for (int i = 0; i < 6; ++i) {
        field[i] = bcd(MemoryLayout::byteAt(image, entry + 1 + i));
        if (field[i] < 0)
            return {};
    }
    const QDate date(2000 + field[0], field[1], field[2]);
    const QTime time(field[3], field[4], field[5]);
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, Qt::UTC);
}

// Four digits, one decimal: 0x08 0x53 is 85.3 dB.
double entryLevel(std::uint8_t high, std::uint8_t low) {
    const int tenths = (high >> 4) * 1000 + (high & 0x0F) * 100 + (low >> 4) * 10 + (low & 0x0F);
    return tenths * 0.1;
}

} // namespace

std::vector<StoredReading> storedReadings(const QByteArray &recallImage) {
    std::vector<StoredReading> readings;
    if (recallImage.size() < MemoryLayout::kRecallBytes)
        return readings;
    int count = MemoryLayout::byteAt(recallImage, MemoryLayout::kStoredCount);
    if (count > MemoryLayout::kMaxStoredReadings)
        count = 0;
    QDateTime previous(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    for (int m = 0; m < count; ++m) {
        const int entry = MemoryLayout::kStoredTable + MemoryLayout::kStoredEntrySize * m;
        const std::uint8_t flags = MemoryLayout::byteAt(recallImage, entry);
        StoredReading reading;
        reading.level = entryLevel(MemoryLayout::byteAt(recallImage, entry + 7),
                                   MemoryLayout::byteAt(recallImage, entry + 8));
        const QDateTime time = entryTime(recallImage, entry);
        reading.time = time.isValid() ? time : previous;
        previous = reading.time;
        reading.weightingA = flags & 0x08;
        reading.fast = flags & 0x10;
        readings.push_back(reading);
    }
    return readings;
}

QStringList captureRowTexts(const StoredReading &reading, const Conventions &conventions) {
    return {reading.level > kHighestShown ? QStringLiteral("----")
                                          : levelText(reading.level, conventions.locale),
            conventions.locale.toString(reading.time.date(), conventions.shortDateFormat),
            conventions.locale.toString(reading.time.time(), conventions.longTimeFormat),
            reading.weightingA ? QStringLiteral("dBA") : QStringLiteral("dBC"),
            reading.fast ? QStringLiteral("FAST") : QStringLiteral("SLOW")};
}

} // namespace lx742
