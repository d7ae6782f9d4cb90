/*
 * Builds command packets from text and checks meter data: the checksum and end byte of display
 * frames, and the model digits in an identify reply.
 */
#include "Packets.h"

#include <cstring>

namespace lx742 {

CommandPacket CommandPacket::fromText(const char *text) {
    CommandPacket p;
    // Longer text is cut at six characters, so index 7 keeps the end byte set by the default
    // constructor.
    const std::size_t n = std::min<std::size_t>(std::strlen(text), 6);
    for (std::size_t i = 0; i < n; ++i)
        p.bytes[1 + i] = std::uint8_t(text[i]);
    return p;
}

namespace DisplayFrame {
std::uint8_t checksum(const std::uint8_t *frame) {
    unsigned sum = 0;
    for (int i = 1; i <= 16; ++i)
        sum += frame[i];
    return std::uint8_t(sum & 0xFF);
}

bool passesCheck(const std::uint8_t *frame) {
    return frame[kEnd] == kEndByte && frame[kChecksum] == checksum(frame);
}
} // namespace DisplayFrame

namespace IdentReply {
bool identifiesMeter(const QByteArray &reply) {
    return reply.contains("742");
}
} // namespace IdentReply

} // namespace lx742
