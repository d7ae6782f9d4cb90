/*
 * Turns argument texts into numbers and noise criteria, with an empty optional for whatever cannot
 * be used.
 */
#include "FigureArguments.h"

#include <QStringList>
#include <cmath>

namespace lx742::cli {

std::optional<double> numberArgument(const QString &text) {
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

std::optional<NoiseCriterion> criterionArgument(const QString &text) {
    if (!text.startsWith("own:", Qt::CaseInsensitive))
        return criterionNamed(text);
    // "own:90,5,80" gives level 90, rate 5 and threshold 80. A threshold that is written but
    // unreadable refuses the whole criterion and does not count as left out.
    const QStringList parts = text.mid(4).split(',');
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    const std::optional<double> level = numberArgument(parts[0]);
    const std::optional<double> rate = numberArgument(parts[1]);
    const std::optional<double> threshold =
        parts.size() == 3 ? numberArgument(parts[2]) : std::nullopt;
    if (!level || !rate || *rate <= 0 || (parts.size() == 3 && !threshold))
        return std::nullopt;
    return ownCriterion(*level, *rate, threshold);
}

} // namespace lx742::cli
