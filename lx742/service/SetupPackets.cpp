/*
 * Builds the setup's packets without sending them, either from a command code with data bytes or
 * from a short text that the meter takes as a command.
 */
#include "service/SetupPackets.h"

namespace lx742::SetupPacket {

CommandPacket commandMode() {
    return CommandPacket(Cmd::CommandMode);
}

CommandPacket setClock() {
    return CommandPacket::fromText("rtc");
}

// The year takes the place of the command code: 2031-03-09 14:05:30 becomes 31 03 09 14 05 30 in
// BCD.
CommandPacket clockData(const QDateTime &when) {
    const QDate d = when.date();
    const QTime t = when.time();
    return CommandPacket(intToBcd(d.year() % 100),
                         {intToBcd(d.month()), intToBcd(d.day()), intToBcd(t.hour()),
                          intToBcd(t.minute()), intToBcd(t.second())});
}

CommandPacket setInterval(std::uint8_t minutesBcd, std::uint8_t secondsBcd) {
    CommandPacket p = CommandPacket::fromText("int");
    // Minutes and seconds overwrite bytes 4 and 5 of the text packet and must already be BCD, so
    // 1:30 is 0x01 and 0x30.
    p.bytes[4] = minutesBcd;
    p.bytes[5] = secondsBcd;
    return p;
}

CommandPacket reboot() {
    return CommandPacket::fromText("boot");
}

CommandPacket eraseAll() {
    return CommandPacket::fromText("erase");
}

CommandPacket readVersion() {
    return CommandPacket(Cmd::ReadVersion);
}

CommandPacket readClock() {
    return CommandPacket::fromText("ti");
}

CommandPacket headerRead() {
    return CommandPacket::fromText("Pi");
}

CommandPacket headerStop() {
    return CommandPacket::fromText("Qi");
}

CommandPacket memoryWrite(std::uint8_t high, std::uint8_t value) {
    return CommandPacket(Cmd::WriteByte, {'E', 0, high, 0, value});
}

// The value's place stays 0, since the byte read comes back behind the echo.
CommandPacket memoryRead(std::uint8_t high) {
    return CommandPacket(Cmd::ReadByte, {'E', 0, high, 0, 0});
}

CommandPacket resume() {
    return CommandPacket(Cmd::ResumeStream);
}

} // namespace lx742::SetupPacket
