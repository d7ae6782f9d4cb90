#include "DataSetReadings.h"

#include <algorithm>

namespace lx742 {

namespace {

// A set's readings as chart points, without copying them.
class SetPoints : public GraphPoints {
public:
    SetPoints(const DataSetStore &store, int first, int count)
        : store_(store), first_(first), count_(count) {}
    int count() const override { return count_; }
    double x(int i) const override { return store_.Times[size_t(first_ + i)]; }
    float y(int i) const override { return store_.Levels[size_t(first_ + i)]; }

private:
    const DataSetStore &store_;
    int first_;
    int count_;
};

} // namespace

NoiseReadings dataSetReadings(const DataSetStore &store, int k) {
    const int first = store.firstReading(k);
    const int count = store.SetCount[size_t(k)];
    std::vector<int> replaced;
    const auto from = std::lower_bound(store.Replaced.begin(), store.Replaced.end(), first);
    for (auto i = from; i != store.Replaced.end() && *i < first + count; ++i)
        replaced.push_back(*i - first);
    const Weighting weighting =
        DataSetStore::isWeightingA(store.SetWeighting[size_t(k)]) ? Weighting::A : Weighting::C;
    // A set without an interval has all its readings stamped at one moment:
    // no interval follows from the stamps either.
    return noiseReadings(SetPoints(store, first, count), 0, count - 1, store.SetInterval[size_t(k)],
                         weighting, replaced);
}

} // namespace lx742
