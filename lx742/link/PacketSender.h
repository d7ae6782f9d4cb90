#pragma once

#include "LinkContext.h"

#include <functional>

namespace lx742 {

// The three ways a command packet goes to the meter: with the link echo
// check, with the logger echo check, or raw.
class PacketSender {
public:
    static constexpr int kTries = 3;
    static constexpr int kLinkEchoWaitMs = 100;
    static constexpr int kLoggerEchoWaitMs = 200;

    explicit PacketSender(LinkContext &link) : link_(link) {}

    // Sends with the link echo check and restarts the display stream; pauses
    // the watchdog and the frame receiver meanwhile. True when an echo matched.
    // Refused (false, nothing sent) while a long exchange owns the port.
    bool SendLinkCommand(const CommandPacket &packet);
    // Sends packet with the logger echo check. The caller has paused the
    // link. True when an echo matched.
    // whileWaiting, when given, runs at least every 100 ms of the echo wait
    // (a long exchange keeps its windows alive with it).
    bool SendLoggerCommand(const CommandPacket &packet,
                           const std::function<void()> &whileWaiting = {});
    // A logger packet with this command byte whose argument bytes are those of
    // the last packet SendLoggerCommand sent (zeros before the first one). The
    // meter reads only the command byte of the transfer commands, and the
    // leftovers of the last byte access have always gone along with them.
    CommandPacket loggerPacket(std::uint8_t code) const;
    // Writes the packet and returns at once.
    void sendRaw(const CommandPacket &packet);
    // Sets the link packet's command byte and sends it raw.
    void sendLinkRaw(std::uint8_t code);

private:
    LinkContext &link_;
    CommandPacket lastLoggerPacket_{0};
};

} // namespace lx742
