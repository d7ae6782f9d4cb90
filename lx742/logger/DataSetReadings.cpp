#include "DataSetReadings.h"

#include "DataSetPoints.h"

#include <algorithm>

namespace lx742 {

NoiseReadings dataSetReadings(const DataSetStore &store, int k) {
    const DataSetPoints points(store, k);
    const int first = points.first();
    const int count = points.count();
    std::vector<int> replaced;
    const auto from = std::lower_bound(store.Replaced.begin(), store.Replaced.end(), first);
    for (auto i = from; i != store.Replaced.end() && *i < first + count; ++i)
        replaced.push_back(*i - first);
    const Weighting weighting =
        DataSetStore::isWeightingA(store.SetWeighting[size_t(k)]) ? Weighting::A : Weighting::C;
    // A set without an interval has all its readings stamped at one moment:
    // no interval follows from the stamps either.
    return noiseReadings(points, 0, count - 1, store.SetInterval[size_t(k)], weighting, replaced);
}

} // namespace lx742
