#pragma once

#include "graph/NoiseCriteria.h"

#include <QString>
#include <optional>

namespace lx742::cli {

// A finite number written with a point, as arguments are.
std::optional<double> numberArgument(const QString &text);

// A criterion as the commands take it: a named one (osha-pel, osha-hc,
// niosh, acgih, iso) or the user's own as own:LEVEL,RATE[,THRESHOLD].
std::optional<NoiseCriterion> criterionArgument(const QString &text);

} // namespace lx742::cli
