#pragma once

#include "SimulatedMeter.h"
#include "SimulatedPort.h"
#include "VirtualPlatform.h"

#include <vector>

namespace lx742::sim::test {

// A simulated meter on a simulated port on virtual time, with a steady reading.
struct MeterLine {
    VirtualPlatform platform;
    SimulatedMeter meter;
    SimulatedPort port{platform, &meter};

    MeterLine() {
        meter.setWander(false);
        port.open();
    }
    // Lets ms of virtual time pass and returns everything that arrived.
    QByteArray listen(int ms) {
        platform.sleepMs(ms);
        return port.read(1 << 20);
    }
    QByteArray exchange(const CommandPacket &p, int ms = 300) {
        port.write(p.toBytes());
        return listen(ms);
    }
};

inline CommandPacket packet(std::uint8_t code, std::array<std::uint8_t, 5> args = {}) {
    return CommandPacket(code, args);
}

inline CommandPacket readByte(int address) {
    return packet(Cmd::ReadByte, {'E', std::uint8_t(address >> 16), std::uint8_t(address >> 8),
                                  std::uint8_t(address), 0});
}

inline CommandPacket writeByte(int address, std::uint8_t value) {
    return packet(Cmd::WriteByte, {'E', std::uint8_t(address >> 16), std::uint8_t(address >> 8),
                                   std::uint8_t(address), value});
}

// The display frames that pass the checks, in order.
inline std::vector<QByteArray> goodFrames(const QByteArray &bytes) {
    std::vector<QByteArray> frames;
    for (int i = 0; i + DisplayFrame::kSize <= bytes.size(); ++i) {
        const auto *f = reinterpret_cast<const std::uint8_t *>(bytes.constData() + i);
        if (f[0] == kStartByte && DisplayFrame::passesCheck(f)) {
            frames.push_back(bytes.mid(i, DisplayFrame::kSize));
            i += DisplayFrame::kSize - 1;
        }
    }
    return frames;
}

inline std::uint8_t at(const QByteArray &bytes, int i) {
    return std::uint8_t(bytes.at(i));
}

} // namespace lx742::sim::test
