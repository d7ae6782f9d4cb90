#pragma once

#include <QByteArray>
#include <cstdint>
#include <set>

namespace lx742::sim {

// Faults the simulated meter can be told to show. All are off by default.
struct MeterFaults {
    // Every display frame carries a wrong checksum.
    bool badFrameChecksums = false;
    // The next N display frames carry a wrong checksum.
    int badFrameChecksumCount = 0;
    // Sent once, just before the next display frame.
    QByteArray garbageBeforeNextFrame;
    // The block with this number (address / 64) goes out once with a wrong checksum.
    int badBlockChecksum = -1;
    // The next N blocks sent go out with a wrong checksum.
    int badBlocksInRow = 0;
    // The block with this number goes out once cut to cutBlockBytes bytes.
    int cutBlock = -1;
    int cutBlockBytes = 30;
    // After this many blocks of a transfer the meter sends no more blocks (-1: never).
    int silenceAfterBlocks = -1;
    // Packets with these command codes are ignored: no echo, no reply, no effect.
    std::set<std::uint8_t> noEchoFor;
    // The meter hears nothing and says nothing (its clock keeps running).
    bool unplugged = false;
    // The Nth byte write from now (1: the next one) reads back a value other
    // than the one written, as a failing memory cell does; 0: none.
    int badWriteReadBackIn = 0;
    // Extra delay before every echo (and what follows it).
    int echoDelayMs = 0;
};

} // namespace lx742::sim
