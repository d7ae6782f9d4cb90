#pragma once

#include <QByteArray>
#include <cstdint>

namespace lx742 {

// The meter's logger memory: a 1024-byte header, then the data sets. A memory
// image holds byte i at address i. Multi-byte numbers are big-endian.
namespace MemoryLayout {
constexpr int kHeaderSize = 1024;
constexpr int kMemorySize = 64256; // addresses 0..64,255
constexpr int kBlockSize = 64;     // data bytes of one block on the wire
constexpr int kSetCount = 9;       // 2 bytes
constexpr int kEndAddress = 11;    // 3 bytes; byte 11 is always 0
constexpr int kStoredCount = 20;
constexpr int kStoredTable = 26;
constexpr int kStoredEntrySize = 10;
constexpr int kMaxStoredReadings = 99;
constexpr int kMaxDataSets = 4000;
constexpr int kRecallBytes = 1024; // the header, with the stored readings table

inline std::uint8_t byteAt(const QByteArray &image, int address) {
    return std::uint8_t(image.at(address));
}

// EndAddress as bytes 12 and 13 carry it; -1 for an image shorter than 14 bytes.
inline int endAddressOf(const QByteArray &image) {
    if (image.size() < kEndAddress + 3)
        return -1;
    return byteAt(image, 12) * 256 + byteAt(image, 13);
}

// How many bytes of an image the temporary store and a collection file keep:
// EndAddress + 257, never more than the image holds; a short image whole.
inline int storedLength(const QByteArray &image) {
    const int end = endAddressOf(image);
    if (end < 0)
        return int(image.size());
    return qMin(int(image.size()), end + 257);
}
} // namespace MemoryLayout

} // namespace lx742
