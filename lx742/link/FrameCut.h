#pragma once

#include <QByteArrayView>

namespace lx742 {

// What the front of the received bytes holds, decided from those bytes alone.
// The caller drops `length` bytes from the front (except, if it chooses, a
// good frame it wants to look at again) and asks again until NeedMore.
struct FrameCut {
    enum Kind {
        NeedMore, // fewer than a frame's bytes: wait for the next read
        Skip,     // bytes that cannot begin a frame: no start byte in view, the
                  // bytes before the first start byte, or one start byte whose
                  // frame has no end byte
        BadFrame, // start and end bytes in place, checksum wrong: the whole frame goes
        Good,     // a checked frame: the first `length` bytes
    };
    Kind kind = NeedMore;
    int length = 0;
};

// Resynchronises on the start byte and checks the frame found there. Pure, so
// that the framing can be tested and fuzzed without a port or a session.
FrameCut cutFrame(QByteArrayView bytes);

} // namespace lx742
