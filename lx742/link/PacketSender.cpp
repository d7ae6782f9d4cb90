/*
 * Writes command packets to the port and, on the two checked routes, takes a command as received
 * only when the bytes read back equal those sent. The link route handles the port guard itself,
 * while the logger route works on a port its caller has prepared.
 */
#include "PacketSender.h"

#include "PortGuard.h"

namespace lx742 {

bool PacketSender::SendLinkCommand(const CommandPacket &packet) {
    LinkState &s = link_.state;
    // A transfer owns the line: a key now would land in the middle of it.
    if (s.PortOwned)
        return false;
    PortGuard guard(link_, PortUse::LinkCommand);

    // The input is not cleared first: stream bytes that arrive meanwhile spoil
    // a try, which is why there are three.
    const QByteArray sent = packet.toBytes();
    bool matched = false;
    for (int attempt = 0; attempt < kTries && !matched; ++attempt) {
        link_.port.write(sent);
        link_.platform.BusyWait(kLinkEchoWaitMs);
        if (link_.port.bytesWaiting() == 0)
            continue;
        // A short or shifted echo compares unequal and costs one try.
        matched = link_.port.read(CommandPacket::kSize) == sent;
    }

    // The receiver is back before the stream resumes, whether or not an echo matched.
    guard.reattach();
    sendLinkRaw(Cmd::ResumeStream);
    return matched;
}

CommandPacket PacketSender::loggerPacket(std::uint8_t code) const {
    CommandPacket packet = lastLoggerPacket_;
    packet.setCode(code);
    return packet;
}

bool PacketSender::SendLoggerCommand(const CommandPacket &packet,
                                     const std::function<void()> &whileWaiting) {
    // Kept before the first try, so loggerPacket reuses these arguments even after a failure.
    lastLoggerPacket_ = packet;
    const QByteArray sent = packet.toBytes();
    for (int attempt = 0; attempt < kTries; ++attempt) {
        // Leftover bytes, such as a late echo of the previous try, would shift the comparison.
        link_.port.clearInput();
        link_.port.write(sent);
        if (whileWaiting) {
            for (int waited = 0; waited < kLoggerEchoWaitMs; waited += kLoggerEchoWaitMs / 2) {
                link_.platform.BusyWait(kLoggerEchoWaitMs / 2);
                whileWaiting();
            }
        } else {
            link_.platform.BusyWait(kLoggerEchoWaitMs);
        }
        if (link_.port.bytesWaiting() < CommandPacket::kSize)
            continue;
        if (link_.port.read(CommandPacket::kSize) == sent)
            return true;
    }
    return false;
}

void PacketSender::sendRaw(const CommandPacket &packet) {
    link_.port.write(packet.toBytes());
}

void PacketSender::sendLinkRaw(std::uint8_t code) {
    link_.state.LinkPacket.setCode(code);
    sendRaw(link_.state.LinkPacket);
}

} // namespace lx742
