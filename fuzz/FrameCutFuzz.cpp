// Cuts arbitrary line bytes into frames, read by read as the receiver does,
// and judges every answer against the bytes themselves: only framed bytes come
// out as frames, with the right verdict on the checksum; no byte that begins a
// frame is skipped; every answer makes progress.
#include "FuzzCheck.h"
#include "link/FrameCut.h"
#include "link/FrameReceiver.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

using namespace lx742;

namespace {

constexpr std::size_t kFrame = 19;

// Judged from the line alone, without the cutter's code.
bool framedAt(const std::uint8_t *line, std::size_t size, std::size_t at) {
    return at + kFrame <= size && line[at] == 0x02 && line[at + kFrame - 1] == 0x03;
}

bool sumMatches(const std::uint8_t *frame) {
    unsigned sum = 0;
    for (std::size_t i = 1; i <= 16; ++i)
        sum += frame[i];
    return (sum & 0xFF) == frame[17];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0)
        return 0;
    // The first byte sets how many bytes each read brings, up to the receiver's cap.
    const std::size_t readSize = 1 + data[0] % FrameReceiver::kReadBlock;
    const std::uint8_t *line = data + 1;
    const std::size_t lineSize = size - 1;

    QByteArray buffer;
    std::size_t front = 0; // the line offset of buffer[0]
    for (std::size_t read = 0; read < lineSize;) {
        const std::size_t n = std::min(readSize, lineSize - read);
        buffer.append(reinterpret_cast<const char *>(line + read), qsizetype(n));
        read += n;
        for (;;) {
            const FrameCut cut = cutFrame(buffer);
            if (cut.kind == FrameCut::NeedMore) {
                FUZZ_CHECK(cut.length == 0 && std::size_t(buffer.size()) < kFrame);
                break;
            }
            FUZZ_CHECK(cut.length > 0 && cut.length <= buffer.size());
            switch (cut.kind) {
            case FrameCut::Skip:
                // Judged against the whole line: a start byte dropped early
                // would lose a frame whose end had not arrived yet.
                for (std::size_t at = front; at < front + std::size_t(cut.length); ++at)
                    FUZZ_CHECK(!framedAt(line, lineSize, at));
                break;
            case FrameCut::BadFrame:
                FUZZ_CHECK(std::size_t(cut.length) == kFrame && framedAt(line, read, front) &&
                           !sumMatches(line + front));
                break;
            case FrameCut::Good:
                FUZZ_CHECK(std::size_t(cut.length) == kFrame && framedAt(line, read, front) &&
                           sumMatches(line + front));
                break;
            case FrameCut::NeedMore:
                break;
            }
            buffer.remove(0, cut.length);
            front += std::size_t(cut.length);
        }
    }
    FUZZ_CHECK(front + std::size_t(buffer.size()) == lineSize);
    return 0;
}
