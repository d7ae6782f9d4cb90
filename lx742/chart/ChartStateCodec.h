#pragma once

#include "chart/ChartContent.h"

#include <QByteArray>

namespace lx742 {

// The chart's state block: magic "LXCS", a 16-bit version, then every
// setting, point, annotation and cursor, all little-endian. Version 2 adds
// one byte at the end, the levels' weighting; version 1 blocks (written by
// earlier builds) still read, with the weighting unknown.
class ChartStateCodec {
public:
    static constexpr quint16 kVersion = 2;
    static constexpr quint16 kFirstVersion = 1;

    // What a block may hold: as much as the program itself writes and shows.
    // Graph windows draw one subset; the built-in look colours two.
    static constexpr quint32 kMaxSubsets = 2;
    // The real-time count field takes five digits; the memory's largest data
    // set has (64,256 - 1,024) / 2 = 31,616 readings.
    static constexpr quint32 kMaxPoints = 99999;
    // Each annotation is one click of the user; far more than anyone places
    // by hand, and few enough to restore and draw at once.
    static constexpr quint32 kMaxAnnotations = 10000;
    // Titles, labels and annotation texts come from line edits, which take
    // at most 32,767 characters.
    static constexpr int kMaxTextLength = 32767;
    // Line colours: one per subset, with room for templates.
    static constexpr quint32 kMaxLineColors = 64;
    // The customisation dialog offers line widths 1 to 10.
    static constexpr int kMaxLineWidth = 10;

    static QByteArray encode(const ChartContent &content);
    // Fills `out` only when the whole block is good: a truncated, foreign or
    // unknown-version block, counts larger than the bytes present or than the
    // limits above, texts too long, and NaN or infinite numbers give false and
    // leave `out` untouched.
    static bool decode(const QByteArray &block, ChartContent &out);

private:
    static bool decodeChecked(const QByteArray &block, ChartContent &out);
};

} // namespace lx742
