/*
 * Unpacks the bytes of a display frame into plain values, masking flags out of the two status
 * bytes and choosing the number by mode. It reads at fixed offsets without looking at the length,
 * so the caller must pass a full frame.
 */
#include "DecodedFrame.h"

#include "link/Packets.h"

namespace lx742 {

DecodedFrame DecodedFrame::fromBytes(const QByteArray &bytes) {
    namespace F = DisplayFrame;
    const auto *b = reinterpret_cast<const std::uint8_t *>(bytes.constData());
    DecodedFrame d;
    d.status1 = b[F::kStatus1];
    d.status2 = b[F::kStatus2];
    d.recording = d.status1 & F::kRec;
    d.hold = d.status1 & F::kHold;
    d.weightingC = d.status1 & F::kWeightC;
    d.slow = d.status1 & F::kSlow;
    d.under = d.status1 & F::kUnder;
    d.over = d.status1 & F::kOver;
    d.battery = d.status2 & F::kBatteryMask;
    d.selector = d.status2 & F::kSelectorMask;
    d.full = d.status2 & F::kFull;
    d.clockShown = d.status2 & F::kClockShown;
    d.read = d.status2 & F::kRead;
    // The cast makes the byte signed: 0xFF gives -1.
    d.readNumber = std::int8_t(b[F::kReadNumber]);

    auto word = [&](int offset) { return b[offset] * 256 + b[offset + 1]; };
    const int binary = word(F::kReading);
    if (d.hold) {
        // In hold the reading still comes from the reading word, even when the number shown is the
        // MAX or MIN word.
        d.reading = float(binary * 0.1);
        if (d.selector == F::kSelectMax)
            d.number = word(F::kMax);
        else if (d.selector == F::kSelectMin)
            d.number = word(F::kMin);
        else
            d.number = binary;
    } else if (d.read) {
        // Here the word is packed decimal, one digit per nibble: 0x07 0x25 gives 725, or 72.5 dB.
        const std::uint8_t hi = b[F::kReading], lo = b[F::kReading + 1];
        d.number = (hi >> 4) * 1000 + (hi & 0x0F) * 100 + (lo >> 4) * 10 + (lo & 0x0F);
        d.reading = float(d.number * 0.1);
    } else {
        d.number = binary;
        d.reading = float(binary * 0.1);
    }

    d.hours = b[F::kHours];
    d.minutes = b[F::kMinutes];
    d.seconds = b[F::kSeconds];
    for (int i = 0; i < 3; ++i)
        d.date[i] = b[F::kDate + i];
    return d;
}

} // namespace lx742
