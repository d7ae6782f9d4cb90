#pragma once

#include <array>
#include <cstdint>

namespace lx742 {

// Program-wide state of the live display: what the last frame said and what
// the control panel shows, so that only changes are drawn.
struct DisplayState {
    bool meterRecording = false;
    // Makes the next frame redraw digits and annunciators (a new panel).
    bool panelRefreshAll = true;

    int lastValue = 0;
    std::array<int, 4> lastDigits{0, 0, 0, 0};
    std::uint8_t lastStatus1 = 0;
    std::uint8_t lastStatus2 = 0;
    std::uint8_t lastSeconds = 0;
    int lastBattery = 5; // no frame has it, so the first frame draws the battery

    bool blinkPhase = false;
    float lastReading = 0.0f; // dB, of the last frame
};

} // namespace lx742
