#pragma once

#include "chart/ChartContent.h"

#include <QByteArray>

namespace lx742 {

// The chart's state block: magic "LXCS", a 16-bit version, then every
// setting, point, annotation and cursor, all little-endian.
class ChartStateCodec {
public:
    static constexpr quint16 kVersion = 1;

    static QByteArray encode(const ChartContent &content);
    // Fills `out` only when the whole block is good: a truncated, foreign or
    // unknown-version block, or counts larger than the bytes present, give
    // false and leave `out` untouched.
    static bool decode(const QByteArray &block, ChartContent &out);
};

} // namespace lx742
