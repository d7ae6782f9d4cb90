// Decodes arbitrary bytes as a chart state block. A block that is accepted
// must survive a round trip: encoding what was decoded and decoding that again
// gives the same content. A refused block must leave the target untouched.
#include "FuzzCheck.h"
#include "chart/ChartStateCodec.h"

#include <cstddef>
#include <cstdint>

using namespace lx742;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QByteArray block(reinterpret_cast<const char *>(data), qsizetype(size));
    ChartContent decoded;
    if (!ChartStateCodec::decode(block, decoded)) {
        FUZZ_CHECK(decoded == ChartContent());
        return 0;
    }
    for (const Subset &s : decoded.subsets)
        FUZZ_CHECK(int(s.x.size()) == decoded.points && int(s.y.size()) == decoded.points);
    ChartContent again;
    FUZZ_CHECK(ChartStateCodec::decode(ChartStateCodec::encode(decoded), again));
    // NaN points compare unequal to themselves: compare the encodings instead.
    FUZZ_CHECK(ChartStateCodec::encode(again) == ChartStateCodec::encode(decoded));
    return 0;
}
