/*
 * Keeps the logger's state in the chip bytes themselves: counts, end address and interval are
 * decoded from the header on each call, so a loaded image or a raw write takes effect at once.
 * Data sets lie back to back, and the end address is the last used byte, which tells where the
 * next set begins. What lives outside the chip is the start and reading count of the set being
 * recorded. That set has to stay the last one, because new readings go in at the end address.
 */
#include "LoggerMemory.h"

#include "link/Packets.h"

#include <algorithm>

namespace lx742::sim {

namespace {
constexpr std::uint8_t kMarkA5 = 0xA5;
constexpr std::uint8_t kMark5A = 0x5A;
constexpr int kSetHeaderSize = 14; // markers, flags, time, interval, count
constexpr int kEndMarkerSize = 2;

int fromBcd(std::uint8_t b) {
    return bcdToInt(b);
}
} // namespace

LoggerMemory::LoggerMemory() : chip_(kChipSize, char(0xFF)) {
    // Zeroes the header so that both counts read 0; the rest keeps 0xFF, the erased state.
    std::fill(chip_.begin(), chip_.begin() + kHeaderSize, char(0));
    setIntervalBcd(0x00, 0x02);
    // 1023, the last header byte, so the first data set lands at 1024.
    setEndAddress(kHeaderSize - 1);
}

LoggerMemory LoggerMemory::build(const std::vector<DataSetSpec> &sets,
                                 const std::vector<StoredReading> &readings) {
    LoggerMemory m;
    for (const DataSetSpec &s : sets)
        m.appendDataSet(s);
    for (const StoredReading &r : readings)
        m.addStoredReading(r);
    return m;
}

void LoggerMemory::loadImage(const QByteArray &image) {
    chip_.fill(char(0xFF));
    // An image longer than the chip is cut off at its end.
    const int n = std::min<int>(int(image.size()), kChipSize);
    std::copy(image.begin(), image.begin() + n, chip_.begin());
    // The old start address means nothing in the new contents, so appending fails until a new
    // recording begins.
    openSet_ = -1;
}

QByteArray LoggerMemory::image() const {
    return chip_.left(kLoggerSize);
}

std::uint8_t LoggerMemory::read(int address) const {
    if (address < 0 || address >= kChipSize)
        return 0xFF;
    return std::uint8_t(chip_[address]);
}

void LoggerMemory::write(int address, std::uint8_t value) {
    if (address >= 0 && address < kChipSize)
        chip_[address] = char(value);
}

void LoggerMemory::erase() {
    const std::uint8_t minutes = intervalMinutesBcd();
    const std::uint8_t seconds = intervalSecondsBcd();
    *this = LoggerMemory();
    setIntervalBcd(minutes, seconds);
}

int LoggerMemory::dataSetCount() const {
    return read(kSetCount) << 8 | read(kSetCount + 1);
}

void LoggerMemory::setDataSetCount(int count) {
    write(kSetCount, std::uint8_t(count >> 8));
    write(kSetCount + 1, std::uint8_t(count));
}

int LoggerMemory::endAddress() const {
    // Three bytes, highest first: 00 03 FF is 1023.
    return read(kEndAddress) << 16 | read(kEndAddress + 1) << 8 | read(kEndAddress + 2);
}

void LoggerMemory::setEndAddress(int address) {
    write(kEndAddress, std::uint8_t(address >> 16));
    write(kEndAddress + 1, std::uint8_t(address >> 8));
    write(kEndAddress + 2, std::uint8_t(address));
}

void LoggerMemory::setIntervalBcd(std::uint8_t minutes, std::uint8_t seconds) {
    write(kIntervalMinutes, minutes);
    write(kIntervalSeconds, seconds);
}

int LoggerMemory::intervalSeconds() const {
    // An interval of 00:00 counts as 1 second; 01:30 gives 90.
    return std::max(1, fromBcd(intervalMinutesBcd()) * 60 + fromBcd(intervalSecondsBcd()));
}

void LoggerMemory::writeSetHeader(int begin, const DataSetSpec &set, int count) {
    const QDate d = set.start.date();
    const QTime t = set.start.time();
    // The layout is fixed: appendReading() rewrites the count at offsets 11 to 13. The year keeps
    // two digits, and the minutes are a plain number in the low 4 bits, unlike the BCD seconds.
    const std::uint8_t bytes[kSetHeaderSize] = {
        kMarkA5,
        kMark5A,
        set.flags,
        intToBcd(d.year() % 100),
        intToBcd(d.month()),
        intToBcd(d.day()),
        intToBcd(t.hour()),
        intToBcd(t.minute()),
        intToBcd(t.second()),
        std::uint8_t(set.intervalMinutes & 0x0F),
        intToBcd(set.intervalSeconds),
        std::uint8_t(count >> 16),
        std::uint8_t(count >> 8),
        std::uint8_t(count),
    };
    for (int i = 0; i < kSetHeaderSize; ++i)
        write(begin + i, bytes[i]);
}

int LoggerMemory::appendDataSet(const DataSetSpec &set) {
    const int begin = endAddress() + 1;
    const int count = int(set.tenths.size());
    // Address of the set's last byte. 300 readings from 1024 on end at 1024 + 14 + 600 + 2 - 1 =
    // 1639.
    const int end = begin + kSetHeaderSize + 2 * count + kEndMarkerSize - 1;
    // Checked before the first write, so a set that doesn't fit leaves the memory unchanged.
    if (end >= kLoggerSize)
        return -1;
    writeSetHeader(begin, set, count);
    int p = begin + kSetHeaderSize;
    for (int v : set.tenths) {
        // High 4 bits first, then the low byte: 853 is 0x355 and becomes 03 55. Bits above the
        // twelfth are dropped.
        write(p++, std::uint8_t((v >> 8) & 0x0F));
        write(p++, std::uint8_t(v));
    }
    // The end marker is the start marker with its two bytes swapped.
    write(p++, kMark5A);
    write(p, kMarkA5);
    setEndAddress(end);
    setDataSetCount(dataSetCount() + 1);
    return begin;
}

int LoggerMemory::storedReadingCount() const {
    return read(kStoredCount);
}

bool LoggerMemory::addStoredReading(const StoredReading &r) {
    const int m = storedReadingCount();
    if (m >= kMaxStoredReadings)
        return false;
    const QDate d = r.time.date();
    const QTime t = r.time.time();
    // Two BCD bytes hold four digits, so the level is limited to 9999; 853 is stored as 08 53.
    const int level = std::clamp(r.tenths, 0, 9999);
    const std::uint8_t entry[kStoredEntrySize] = {
        std::uint8_t((r.weightingA ? 0x08 : 0) | (r.fast ? 0x10 : 0)),
        intToBcd(d.year() % 100),
        intToBcd(d.month()),
        intToBcd(d.day()),
        intToBcd(t.hour()),
        intToBcd(t.minute()),
        intToBcd(t.second()),
        intToBcd(level / 100),
        intToBcd(level % 100),
        0,
    };
    // The 99th entry starts at 26 + 980 = 1006 and ends at 1015, still inside the header.
    const int at = kStoredTable + kStoredEntrySize * m;
    for (int i = 0; i < kStoredEntrySize; ++i)
        write(at + i, entry[i]);
    write(kStoredCount, std::uint8_t(m + 1));
    return true;
}

// The index counts from 0 and should be below storedReadingCount(); it isn't checked here. The
// century isn't stored, so years read back as 2000 to 2099.
StoredReading LoggerMemory::storedReading(int index) const {
    const int at = kStoredTable + kStoredEntrySize * index;
    StoredReading r;
    r.weightingA = read(at) & 0x08;
    r.fast = read(at) & 0x10;
    r.time =
        QDateTime(QDate(2000 + fromBcd(read(at + 1)), fromBcd(read(at + 2)), fromBcd(read(at + 3))),
                  QTime(fromBcd(read(at + 4)), fromBcd(read(at + 5)), fromBcd(read(at + 6))));
    r.tenths = fromBcd(read(at + 7)) * 100 + fromBcd(read(at + 8));
    return r;
}

bool LoggerMemory::beginRecording(const QDateTime &start, int intervalSeconds, bool weightingA) {
    DataSetSpec set;
    set.start = start;
    set.flags = weightingA ? 0x08 : 0x00;
    // 90 seconds become 1 minute and 30 seconds. The header has 4 bits for the minutes, so the
    // interval has to stay below 16 minutes.
    set.intervalMinutes = intervalSeconds / 60;
    set.intervalSeconds = intervalSeconds % 60;
    // Without readings this writes a complete empty set of 16 bytes, header and end marker, which
    // appendReading() then grows.
    const int begin = appendDataSet(set);
    if (begin < 0)
        return false;
    openSet_ = begin;
    openCount_ = 0;
    return true;
}

bool LoggerMemory::appendReading(int tenths) {
    if (openSet_ < 0)
        return false;
    // Points at the first end marker byte, which the reading overwrites. An empty set at 1024 ends
    // at 1039: the first reading goes to 1038 and 1039, the marker to 1040 and 1041.
    const int p = endAddress() - 1; // the end marker moves up by one reading
    // p + 3 will be the last byte used, and it must lie within the logger area.
    if (p + 2 + kEndMarkerSize - 1 >= kLoggerSize)
        return false;
    write(p, std::uint8_t((tenths >> 8) & 0x0F));
    write(p + 1, std::uint8_t(tenths));
    write(p + 2, kMark5A);
    write(p + 3, kMarkA5);
    ++openCount_;
    write(openSet_ + 11, std::uint8_t(openCount_ >> 16));
    write(openSet_ + 12, std::uint8_t(openCount_ >> 8));
    write(openSet_ + 13, std::uint8_t(openCount_));
    setEndAddress(p + 3);
    return true;
}

} // namespace lx742::sim
