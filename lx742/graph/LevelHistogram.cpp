/*
 * Counts the readings at each whole tenth of a dB and keeps other levels singly, so powerSum can
 * multiply each count by its precomputed power from kTenthPowers.
 */
#include "LevelHistogram.h"

namespace lx742 {

LevelHistogram::LevelHistogram(const std::vector<float> &levels) : count_(int(levels.size())) {
    for (const float l : levels) {
        const int i = tenthIndex(l);
        if (i >= 0)
            ++tenths_[size_t(i)];
        else
            others_.push_back(l);
    }
}

double LevelHistogram::powerSum() const {
    double s = 0;
    for (int i = 0; i < kTenthSteps; ++i)
        s += tenths_[size_t(i)] * kTenthPowers[size_t(i)];
    for (const float l : others_)
        s += levelPower(l);
    return s;
}

} // namespace lx742
