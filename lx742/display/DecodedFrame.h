#pragma once

#include <QByteArray>
#include <cstdint>

namespace lx742 {

// The values one display frame carries.
struct DecodedFrame {
    std::uint8_t status1 = 0;
    std::uint8_t status2 = 0;
    bool recording = false;
    bool hold = false;
    bool weightingC = false;
    bool slow = false;
    bool under = false;
    bool over = false;
    int battery = 0;
    std::uint8_t selector = 0;
    bool full = false;
    bool clockShown = false;
    bool read = false;
    int readNumber = 0;   // signed 8-bit
    float reading = 0.0f; // dB, for the real-time recording
    int number = 0;       // displayed, tenths of a dB
    std::uint8_t hours = 0, minutes = 0, seconds = 0;
    std::uint8_t date[3] = {0, 0, 0};

    static DecodedFrame fromBytes(const QByteArray &frame);
};

} // namespace lx742
