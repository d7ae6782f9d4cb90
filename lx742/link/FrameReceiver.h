#pragma once

#include "LinkContext.h"
#include "PacketSender.h"

#include <functional>

namespace lx742 {

// Cuts checked display frames out of the bytes that arrive, marks the link
// alive, hands each good frame on and acknowledges it. The first good frame
// while no meter is identified brings the connection up instead.
class FrameReceiver {
public:
    using FrameHandler = std::function<void(const QByteArray &frame)>;
    static constexpr int kReadBlock = 256;
    static constexpr int kIdentifyDelayMs = 100;
    static constexpr int kIdentifyReplyMs = 1000;

    FrameReceiver(LinkContext &link, PacketSender &sender, FrameHandler onFrame)
        : link_(link), sender_(sender), onFrame_(std::move(onFrame)) {}

    // The port's receive handler.
    void Comm1RxChar();

private:
    void consumeFrames();
    void identifyMeter();

    LinkContext &link_;
    PacketSender &sender_;
    FrameHandler onFrame_;
};

} // namespace lx742
