/*
 * Builds byte-exact input for tests: display frames through FrameBuilder and command packets
 * through packet. A test changes the fields it cares about, in a chain or directly, and bytes then
 * lays them out and adds the checksum, so altered fields still give a valid frame.
 */
#pragma once

#include "link/Packets.h"

#include <QByteArray>

namespace lx742::test {

// A display frame with a correct checksum, built field by field.
struct FrameBuilder {
    std::uint8_t status1 = 0;
    std::uint8_t status2 = 0;
    std::uint8_t readNumber = 0;
    std::uint8_t reading[2] = {0x02, 0x2B}; // 55.5 dB
    std::uint16_t max = 0;
    std::uint16_t min = 0;
    std::uint8_t clock[6] = {0x13, 0x45, 0x07, 0x15, 0x12, 0x26};

    // Splits the value high byte first: 700 becomes 02 BC. Nothing is converted, so a READ mode
    // value must be passed as BCD, 0x0635 for 63.5 dB.
    FrameBuilder &withReading(std::uint16_t tenths) {
        reading[0] = std::uint8_t(tenths >> 8);
        reading[1] = std::uint8_t(tenths);
        return *this;
    }
    FrameBuilder &withStatus(std::uint8_t s1, std::uint8_t s2) {
        status1 = s1;
        status2 = s2;
        return *this;
    }
    // Takes the byte as it goes on the wire: 0x30 means thirty seconds.
    FrameBuilder &withSeconds(std::uint8_t bcd) {
        clock[2] = bcd;
        return *this;
    }

    QByteArray bytes() const {
        std::uint8_t f[DisplayFrame::kSize] = {kStartByte,
                                               status1,
                                               status2,
                                               readNumber,
                                               0,
                                               reading[0],
                                               reading[1],
                                               std::uint8_t(max >> 8),
                                               std::uint8_t(max),
                                               std::uint8_t(min >> 8),
                                               std::uint8_t(min)};
        for (int i = 0; i < 6; ++i)
            f[DisplayFrame::kHours + i] = clock[i];
        // Must follow the clock bytes, since the checksum covers them.
        f[DisplayFrame::kChecksum] = DisplayFrame::checksum(f);
        f[DisplayFrame::kEnd] = kEndByte;
        // The explicit size matters, as a frame may contain zero bytes.
        return QByteArray(reinterpret_cast<const char *>(f), DisplayFrame::kSize);
    }
};

inline QByteArray packet(std::uint8_t code) {
    return CommandPacket(code).toBytes();
}

} // namespace lx742::test
