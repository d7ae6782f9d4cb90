#include "FrameCut.h"

#include "Packets.h"

#include <cstdint>

namespace lx742 {

FrameCut cutFrame(QByteArrayView bytes) {
    const int size = int(bytes.size());
    if (size < DisplayFrame::kSize)
        return {FrameCut::NeedMore, 0};
    const int start = int(bytes.indexOf(char(kStartByte)));
    if (start < 0)
        return {FrameCut::Skip, size};
    if (start > 0)
        return {FrameCut::Skip, start};
    const auto *frame = reinterpret_cast<const std::uint8_t *>(bytes.data());
    // A start byte inside a frame's payload looks like a start: step past it alone.
    if (frame[DisplayFrame::kEnd] != kEndByte)
        return {FrameCut::Skip, 1};
    if (frame[DisplayFrame::kChecksum] != DisplayFrame::checksum(frame))
        return {FrameCut::BadFrame, DisplayFrame::kSize};
    return {FrameCut::Good, DisplayFrame::kSize};
}

} // namespace lx742
