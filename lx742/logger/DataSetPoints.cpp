/*
 * Finds where set k's readings begin; k must be a valid set number, since the lookups are
 * unchecked.
 */
#include "DataSetPoints.h"

namespace lx742 {

DataSetPoints::DataSetPoints(const DataSetStore &store, int k)
    : store_(store), first_(store.firstReading(k)), count_(store.SetCount[std::size_t(k)]) {}

} // namespace lx742
