#pragma once

#include "link/Packets.h"
#include "link/PortGuard.h"

namespace lx742 {

struct LinkContext;

// The calibration's hold on the link for as long as its dialog is open: the
// watchdog rests (its probes would disturb the meter between two writes) and
// starts again however the dialog ends; the frame receiver stays attached.
class Calibration {
public:
    explicit Calibration(LinkContext &link);

    // 02 4A Lo Hi 00 00 00 03; each value as one byte.
    static CommandPacket packet(int hi, int lo);
    // Writes the packet without an echo check; nothing comes back. False when
    // the port failed (nothing is shown for it).
    bool write(int hi, int lo);

private:
    LinkContext &link_;
    PortGuard guard_;
};

} // namespace lx742
