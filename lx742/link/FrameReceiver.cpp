#include "FrameReceiver.h"

#include "FrameCut.h"
#include "PortGuard.h"

namespace lx742 {

void FrameReceiver::Comm1RxChar() {
    {
        BusyScope busy(link_.state.RxBusy);
        const int waiting = std::min(link_.port.bytesWaiting(), kReadBlock);
        if (waiting > 0)
            link_.state.RxBuffer.append(link_.port.read(waiting));
        consumeFrames();
    }
    link_.observer->framesCounted();
}

void FrameReceiver::consumeFrames() {
    LinkState &s = link_.state;
    QByteArray &buf = s.RxBuffer;
    for (;;) {
        const FrameCut cut = cutFrame(buf);
        if (cut.kind == FrameCut::NeedMore)
            return;
        if (cut.kind == FrameCut::Skip) {
            buf.remove(0, cut.length);
            continue;
        }
        ++s.FramesFramed;
        if (cut.kind == FrameCut::BadFrame) {
            ++s.ChecksumErrors;
            buf.remove(0, cut.length);
            continue;
        }
        s.FrameSeen = true;
        if (!s.MeterConnected) {
            // The frame stays: the next turn decodes it with the meter identified.
            identifyMeter();
            continue;
        }
        const QByteArray good = buf.left(cut.length);
        buf.remove(0, cut.length);
        if (onFrame_)
            onFrame_(good);
        sender_.sendLinkRaw(Cmd::FrameAck);
    }
}

void FrameReceiver::identifyMeter() {
    LinkState &s = link_.state;
    {
        // A port error during the exchange must not leave the link without
        // its receiver and watchdog, or it would never come back.
        PortGuard guard(link_, PortUse::Identification);
        link_.port.clearInput();

        s.LinkPacket.setCode(Cmd::Identify);
        link_.platform.BusyWait(kIdentifyDelayMs);
        sender_.sendRaw(s.LinkPacket);
        link_.platform.BusyWait(kIdentifyReplyMs);
        // The reply is read but not examined: frames come only from a meter.
        if (link_.port.bytesWaiting() >= IdentReply::kSize)
            link_.port.read(IdentReply::kSize);

        s.MeterModel = IdentReply::kModel;
        s.MeterConnected = true;
        link_.observer->streamStarting();

        guard.reattach();
        link_.port.clearInput();
        sender_.sendLinkRaw(Cmd::ResumeStream);
    }
    s.status = LinkStatus::Connected;
    link_.observer->linkChanged();
}

} // namespace lx742
