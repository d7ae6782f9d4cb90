#pragma once

#include "DataSetStore.h"

#include "graph/GraphPoints.h"

#include <cstddef>

namespace lx742 {

// Data set k's readings as chart points, read in the store without copying:
// what a window's graph, the figures and the command line's export show of a set.
class DataSetPoints : public GraphPoints {
public:
    DataSetPoints(const DataSetStore &store, int k);

    // Index in the store of the set's first reading.
    int first() const { return first_; }
    int count() const override { return count_; }
    double x(int i) const override { return store_.Times[std::size_t(first_ + i)]; }
    float y(int i) const override { return store_.Levels[std::size_t(first_ + i)]; }

private:
    const DataSetStore &store_;
    int first_;
    int count_;
};

} // namespace lx742
