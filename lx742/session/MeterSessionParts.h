#pragma once

#include "MeterSession.h"

namespace lx742 {

// The test seam of MeterSession: the link's parts, for tests and benchmarks
// that drive them one by one. Production code goes through the session's
// operations and never includes this.
class MeterSessionParts {
public:
    explicit MeterSessionParts(MeterSession &session) : s_(session) {}
    LinkContext &context() { return s_.context_; }
    PacketSender &sender() { return s_.sender_; }
    ConnectionManager &connection() { return s_.connection_; }
    FrameReceiver &receiver() { return s_.receiver_; }
    SerialPort &port() { return *s_.port_; }
    Timer &mainTimer() { return *s_.mainTimer_; }
    Timer &maxMinTimer() { return *s_.maxMinTimer_; }

private:
    MeterSession &s_;
};

inline MeterSessionParts parts(MeterSession &session) {
    return MeterSessionParts(session);
}

} // namespace lx742
