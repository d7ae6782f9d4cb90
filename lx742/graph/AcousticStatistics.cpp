/*
 * Turns a range of chart points into Leq, percentile levels and SEL. acousticFigures orders and
 * clamps the range, copies the usable readings into one vector and passes it to equivalentLevel,
 * then three times to exceededLevel. The selection there reorders the vector in place, which is
 * acceptable because no figure depends on the order of the readings. The interval for SEL comes
 * from the caller; intervalFromTimes derives one from the X values, and its 0 for an unknown
 * interval leaves SEL empty.
 */
#include "AcousticStatistics.h"

#include <algorithm>
#include <cmath>

namespace lx742 {

namespace {
constexpr double kTenthLn10 = 0.23025850929940458; // ln(10) / 10
} // namespace

double equivalentLevel(const std::vector<float> &levels) {
    if (levels.empty())
        return 0;
    // Powers relative to the loudest reading: the sum cannot overflow or
    // lose the quiet readings' share.
    const double top = *std::max_element(levels.begin(), levels.end());
    double sum = 0;
    for (const float l : levels)
        sum += std::exp((double(l) - top) * kTenthLn10);
    // Readings of 60 and 50 dB give relative powers 1 and 0.1, mean 0.55, so the result is 60 -
    // 2.6 = 57.4 dB.
    return top + 10.0 * std::log10(sum / double(levels.size()));
}

double exceededLevel(std::vector<float> &levels, double n) {
    if (levels.empty())
        return 0;
    // Four levels and n = 10 give rank 2.7: seven tenths of the way from the third smallest to the
    // fourth. A single level has rank 0 and is returned as it is.
    const double rank = (100.0 - n) / 100.0 * double(levels.size() - 1);
    const size_t below = size_t(std::floor(rank));
    const double fraction = rank - double(below);
    // Two neighbouring ranks without sorting everything: the one below by
    // selection, the one above as the least of what lies past it.
    std::nth_element(levels.begin(), levels.begin() + std::ptrdiff_t(below), levels.end());
    const double low = levels[below];
    if (fraction == 0 || below + 1 >= levels.size())
        return low;
    const double high = *std::min_element(levels.begin() + std::ptrdiff_t(below) + 1, levels.end());
    return low + fraction * (high - low);
}

std::optional<AcousticFigures> acousticFigures(const GraphPoints &points, int from, int to,
                                               double intervalSeconds, float nullValue) {
    if (from > to)
        std::swap(from, to);
    // A range wholly outside the points ends up with from > to: nothing is reserved, the loop does
    // not run and the result is none.
    from = std::max(from, 0);
    to = std::min(to, points.count() - 1);
    std::vector<float> levels;
    levels.reserve(size_t(std::max(0, to - from + 1)));
    for (int i = from; i <= to; ++i) {
        const float y = points.y(i);
        // A NaN would break the ordering that nth_element and max_element rely on, and an infinity
        // would swamp the mean.
        if (y != nullValue && std::isfinite(y))
            levels.push_back(y);
    }
    if (levels.empty())
        return std::nullopt;
    AcousticFigures f;
    f.count = int(levels.size());
    f.leq = equivalentLevel(levels);
    f.l10 = exceededLevel(levels, 10);
    f.l50 = exceededLevel(levels, 50);
    f.l90 = exceededLevel(levels, 90);
    // Ten readings one second apart with Leq 60 give 60 + 10 log10(10) = 70 dB.
    if (intervalSeconds > 0)
        f.sel = f.leq + 10.0 * std::log10(double(f.count) * intervalSeconds);
    return f;
}

double intervalFromTimes(const GraphPoints &points) {
    int first = -1;
    int last = -1;
    for (int i = 0; i < points.count(); ++i) {
        // X 0 marks a point without data. Such points between first and last still count as steps,
        // since the divisor is a difference of indices.
        if (points.x(i) == 0.0)
            continue;
        if (first < 0)
            first = i;
        last = i;
    }
    if (first < 0 || last == first)
        return 0;
    return (points.x(last) - points.x(first)) * 86400.0 / double(last - first);
}

QString leqName(Weighting weighting) {
    switch (weighting) {
    case Weighting::A:
        return QStringLiteral("LAeq");
    case Weighting::C:
        return QStringLiteral("LCeq");
    case Weighting::Unknown:
    case Weighting::Mixed:
        break;
    }
    return QStringLiteral("Leq");
}

QString selName(Weighting weighting) {
    switch (weighting) {
    case Weighting::A:
        return QStringLiteral("LAE");
    case Weighting::C:
        return QStringLiteral("LCE");
    case Weighting::Unknown:
    case Weighting::Mixed:
        break;
    }
    return QStringLiteral("SEL");
}

} // namespace lx742
