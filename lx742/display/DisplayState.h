#pragma once

#include "graph/Weighting.h"

#include <array>
#include <cstdint>

namespace lx742 {

// Program-wide state of the live display: what the last frame said and what
// the control panel shows, so that only changes are drawn.
struct DisplayState {
    bool MeterRecording = false;
    // Makes the next frame redraw digits and annunciators (a new panel).
    bool PanelRefreshAll = true;

    int LastValue = 0;
    std::array<int, 4> LastDigits{0, 0, 0, 0};
    std::uint8_t LastStatus1 = 0;
    std::uint8_t LastStatus2 = 0;
    std::uint8_t LastSeconds = 0;
    int LastBattery = 5; // no frame has it, so the first frame draws the battery

    bool blinkPhase = false;
    float lastReading = 0.0f; // dB, of the last frame
    // Of the last frame, panel or not (the panel's status bytes are kept
    // only while it is open).
    Weighting lastWeighting = Weighting::Unknown;
};

} // namespace lx742
