/*
 * Takes the port through the guard on construction, then sends value pairs as packets with the low
 * byte first; values are cut to 8 bits, so 256 goes out as 0.
 */
#include "service/Calibration.h"

#include "link/LinkContext.h"

namespace lx742 {

Calibration::Calibration(LinkContext &link) : link_(link), guard_(link, PortUse::Calibration) {
    guard_.engage();
}

CommandPacket Calibration::packet(int hi, int lo) {
    return CommandPacket(Cmd::Calibrate,
                         {std::uint8_t(lo & 0xFF), std::uint8_t(hi & 0xFF), 0, 0, 0});
}

bool Calibration::write(int hi, int lo) {
    try {
        link_.port.write(packet(hi, lo).toBytes());
        return true;
    } catch (const PortError &) {
        return false;
    }
}

} // namespace lx742
