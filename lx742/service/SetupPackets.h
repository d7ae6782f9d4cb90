#pragma once

#include "link/Packets.h"

#include <QDateTime>

namespace lx742::SetupPacket {

// The setup window's own packets. They go out on the port the window has
// taken over, apart from the link's packets.
CommandPacket commandMode();
CommandPacket setClock();
// 02 YY MM DD hh mm ss 03, every field BCD, the year within the century.
CommandPacket clockData(const QDateTime &when);
CommandPacket setInterval(std::uint8_t minutesBcd, std::uint8_t secondsBcd);
CommandPacket reboot();
CommandPacket eraseAll();
CommandPacket readVersion();
CommandPacket readClock();
CommandPacket headerRead();
CommandPacket headerStop();
// A byte write or read at address high × 256 (02 77|72 45 00 high 00 value 03).
CommandPacket memoryWrite(std::uint8_t high, std::uint8_t value);
CommandPacket memoryRead(std::uint8_t high);
// Restarts the display stream when the port goes back to the link.
CommandPacket resume();

} // namespace lx742::SetupPacket
