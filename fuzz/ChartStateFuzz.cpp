// Decodes arbitrary bytes as a chart state block. A block that is accepted
// must stay within what the program writes (counts, text lengths, finite
// numbers) and survive a round trip: encoding what was decoded and decoding
// that again gives the same content. A refused block must leave the target
// untouched.
#include "FuzzCheck.h"
#include "chart/ChartStateCodec.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

using namespace lx742;

namespace {

bool shortText(const QString &text) {
    return text.size() <= ChartStateCodec::kMaxTextLength;
}

void checkWithinLimits(const ChartContent &c) {
    using Codec = ChartStateCodec;
    FUZZ_CHECK(c.subsets.size() <= Codec::kMaxSubsets);
    FUZZ_CHECK(c.points >= 0 && quint32(c.points) <= Codec::kMaxPoints);
    FUZZ_CHECK(quint32(c.annotations.size()) <= Codec::kMaxAnnotations);
    const ChartSettings &s = c.settings;
    FUZZ_CHECK(shortText(s.mainTitle) && shortText(s.subTitle) && shortText(s.xAxisLabel) &&
               shortText(s.yAxisLabel));
    FUZZ_CHECK(std::isfinite(s.nullValueY) && std::isfinite(s.manualMinX) &&
               std::isfinite(s.manualMaxX) && std::isfinite(s.manualMinY) &&
               std::isfinite(s.manualMaxY));
    for (const Subset &sub : c.subsets) {
        FUZZ_CHECK(int(sub.x.size()) == c.points && int(sub.y.size()) == c.points);
        for (int i = 0; i < c.points; ++i)
            FUZZ_CHECK(std::isfinite(sub.x[size_t(i)]) && std::isfinite(sub.y[size_t(i)]));
    }
    for (const GraphAnnotation &a : c.annotations)
        FUZZ_CHECK(std::isfinite(a.x) && std::isfinite(a.y) && shortText(a.text));
    for (const LineCursor &cursor : c.cursors)
        FUZZ_CHECK(std::isfinite(cursor.x) && shortText(cursor.text));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QByteArray block(reinterpret_cast<const char *>(data), qsizetype(size));
    ChartContent decoded;
    if (!ChartStateCodec::decode(block, decoded)) {
        FUZZ_CHECK(decoded == ChartContent());
        return 0;
    }
    checkWithinLimits(decoded);
    ChartContent again;
    FUZZ_CHECK(ChartStateCodec::decode(ChartStateCodec::encode(decoded), again));
    FUZZ_CHECK(again == decoded);
    return 0;
}
