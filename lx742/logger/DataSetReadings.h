#pragma once

#include "DataSetStore.h"

#include "graph/NoiseReadings.h"

namespace lx742 {

// Data set k's readings for the noise figures: its interval and weighting,
// and the readings the meter gave as OVER or UNDER left out.
NoiseReadings dataSetReadings(const DataSetStore &store, int k);

} // namespace lx742
