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
    // Sends the current logger packet with the logger echo check. The caller
    // has paused the link. True when an echo matched.
    // whileWaiting, when given, runs at least every 100 ms of the echo wait
    // (a long exchange keeps its windows alive with it).
    bool SendLoggerCommand(const std::function<void()> &whileWaiting = {});
    // Writes the packet and returns at once.
    void sendRaw(const CommandPacket &packet);
    // Sets the link packet's command byte and sends it raw.
    void sendLinkRaw(std::uint8_t code);

private:
    LinkContext &link_;
};

} // namespace lx742
