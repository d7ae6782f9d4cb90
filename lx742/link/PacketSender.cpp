#include "PacketSender.h"

namespace lx742 {

bool PacketSender::SendLinkCommand(const CommandPacket &packet) {
    LinkState &s = link_.state;
    // A transfer owns the line: a key now would land in the middle of it.
    if (s.PortOwned)
        return false;
    link_.processEventsWhile(s.TickBusy);
    WatchdogPaused watchdog(link_.mainTimer);
    link_.processEventsWhile(s.RxBusy);
    ReceiverDetached detached(link_.port);

    // The input is not cleared first: stream bytes that arrive meanwhile spoil
    // a try, which is why there are three.
    const QByteArray sent = packet.toBytes();
    bool matched = false;
    for (int attempt = 0; attempt < kTries && !matched; ++attempt) {
        link_.port.write(sent);
        link_.platform.BusyWait(kLinkEchoWaitMs);
        if (link_.port.bytesWaiting() == 0)
            continue;
        matched = link_.port.read(CommandPacket::kSize) == sent;
    }

    detached.restore();
    sendLinkRaw(Cmd::ResumeStream);
    return matched;
}

bool PacketSender::SendLoggerCommand(const std::function<void()> &whileWaiting) {
    const QByteArray sent = link_.state.LoggerPacket.toBytes();
    for (int attempt = 0; attempt < kTries; ++attempt) {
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
