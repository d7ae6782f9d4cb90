#pragma once

#include "MinuteSummary.h"

#include <QByteArray>

namespace lx742 {

// The lines of a monitor minute file, version 1, written as the day files
// are (UTF-8, commas, decimal points, ISO 8601 times with their offset):
// after the header one line a minute, minute,leq,lmax,lmin,l10,l90,coverage,
// weighting: the minute's start, its levels in dB with one decimal (empty
// without a live level), the share of the minute with levels in percent,
// and dBA, dBC or mixed.
class MinuteFileLines {
public:
    static constexpr int kVersion = 1;

    static QByteArray header();
    static QByteArray line(const MinuteFigures &minute);
};

} // namespace lx742
