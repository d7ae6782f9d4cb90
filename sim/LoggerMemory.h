#pragma once

#include <QByteArray>
#include <QDateTime>
#include <cstdint>
#include <vector>

namespace lx742::sim {

// One recorded data set as the meter writes it: start marker, flags, start
// time, interval, count, 2-byte readings, end marker.
struct DataSetSpec {
    QDateTime start;
    std::uint8_t flags = 0x08; // bit 3: A weighting
    int intervalMinutes = 0;   // low 4 bits of the interval's minute byte
    int intervalSeconds = 2;   // written as BCD
    std::vector<int> tenths;   // readings in tenths of a dB, 12 bits each
};

// A single reading stored with the MEM key.
struct StoredReading {
    QDateTime time;
    bool weightingA = true;
    bool fast = true;
    int tenths = 0; // written as four BCD digits
};

// The meter's memory chip. Addresses 0..64,255 are the logger memory: a
// 1024-byte header (data set count, end address, recording interval, the
// stored readings table) followed by the data sets. The chip itself answers
// byte reads and writes on the whole 64 KiB, since the memory test writes
// above the logger area.
class LoggerMemory {
public:
    static constexpr int kLoggerSize = 64256;
    static constexpr int kChipSize = 65536;
    static constexpr int kHeaderSize = 1024;
    static constexpr int kMaxStoredReadings = 99;
    // Header addresses.
    static constexpr int kSetCount = 9;
    static constexpr int kEndAddress = 11;
    static constexpr int kIntervalMinutes = 14;
    static constexpr int kIntervalSeconds = 15;
    static constexpr int kStoredCount = 20;
    static constexpr int kStoredTable = 26;
    static constexpr int kStoredEntrySize = 10;

    // An erased memory: no data sets, no stored readings, interval 00:02.
    LoggerMemory();

    // A memory holding the given data sets (from address 1024 on) and stored readings.
    static LoggerMemory build(const std::vector<DataSetSpec> &sets,
                              const std::vector<StoredReading> &readings = {});

    // Replaces the chip's contents by a raw image (byte i = address i); a
    // shorter image leaves the rest erased.
    void loadImage(const QByteArray &image);
    // The logger memory, addresses 0..64,255.
    QByteArray image() const;

    // Chip access; addresses outside the chip read 0xFF and ignore writes.
    std::uint8_t read(int address) const;
    void write(int address, std::uint8_t value);

    // Empties the logger (data sets and stored readings); keeps the interval.
    void erase();

    int dataSetCount() const;
    int endAddress() const;
    // Recording interval in the header, as its two BCD bytes.
    std::uint8_t intervalMinutesBcd() const { return read(kIntervalMinutes); }
    std::uint8_t intervalSecondsBcd() const { return read(kIntervalSeconds); }
    void setIntervalBcd(std::uint8_t minutes, std::uint8_t seconds);
    // The interval in seconds (at least 1).
    int intervalSeconds() const;

    // Writes a data set after the last one; returns its start address, or -1
    // when it does not fit.
    int appendDataSet(const DataSetSpec &set);

    int storedReadingCount() const;
    // False when the table is full.
    bool addStoredReading(const StoredReading &reading);
    StoredReading storedReading(int index) const;

    // Recording into a new data set; the memory stays consistent after every
    // reading (count, end marker and end address are updated each time).
    bool beginRecording(const QDateTime &start, int intervalSeconds, bool weightingA);
    // False when the memory is full; the reading is then not written.
    bool appendReading(int tenths);
    bool recording() const { return openSet_ >= 0; }
    void endRecording() { openSet_ = -1; }

private:
    void setDataSetCount(int count);
    void setEndAddress(int address);
    void writeSetHeader(int begin, const DataSetSpec &set, int count);

    QByteArray chip_;
    int openSet_ = -1; // start address of the set being recorded
    int openCount_ = 0;
};

} // namespace lx742::sim
