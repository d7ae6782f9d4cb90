#pragma once

#include "NoiseReadings.h"

#include <array>
#include <vector>

namespace lx742 {

// How many readings lie at each level: the figures of the whole recording
// that weigh every reading by its level alone (Leq, LEX, a dose per
// criterion) then take one step per level rather than one per reading.
class LevelHistogram {
public:
    explicit LevelHistogram(const std::vector<float> &levels);

    int count() const { return count_; }
    // The sum of weight(L) over the readings.
    template <typename Weight> double sum(Weight weight) const {
        double s = 0;
        for (int i = 0; i < kTenthSteps; ++i)
            if (tenths_[size_t(i)] != 0)
                s += tenths_[size_t(i)] * weight(double(tenthLevel(i)));
        for (const float l : others_)
            s += weight(double(l));
        return s;
    }
    // The sum of 10^(L / 10) over the readings.
    double powerSum() const;

private:
    std::array<int, kTenthSteps> tenths_{};
    std::vector<float> others_; // levels that are no whole tenth of a dB
    int count_ = 0;
};

} // namespace lx742
