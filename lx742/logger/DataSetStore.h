#pragma once

#include <cstdint>
#include <vector>

namespace lx742 {

// The data sets of the last successful parse: one array per field, indexed by
// the set number k (0-based, in memory order), and the readings of all sets
// one set after the other in Levels and Times, so that a set's readings can be
// handed to a chart as one block.
struct DataSetStore {
    std::vector<double> SetStart; // days since 1899-12-30
    std::vector<int> SetInterval; // seconds, 0 to 60
    std::vector<int> SetCount;
    std::vector<std::uint8_t> SetWeighting; // bit 3: A weighting
    std::vector<int> SetBegin;              // image offset of the start marker
    std::vector<int> SetEnd;                // image offset of the second end marker byte
    std::vector<int> SetMaxIndex;
    std::vector<int> SetMinIndex;
    std::vector<double> SetAverage;
    std::vector<float> Levels; // dB
    std::vector<double> Times; // days since 1899-12-30
    // Indexes in Levels of the readings outside the meter's range (OVER or
    // UNDER), which stand there as 50.0 dB; ascending.
    std::vector<int> Replaced;

    int size() const { return int(SetCount.size()); }
    bool empty() const { return SetCount.empty(); }
    // Index in Levels and Times of set k's first reading.
    int firstReading(int k) const {
        int offset = 0;
        for (int i = 0; i < k; ++i)
            offset += SetCount[i];
        return offset;
    }
    static bool isWeightingA(std::uint8_t flags) { return flags & 0x08; }
};

} // namespace lx742
