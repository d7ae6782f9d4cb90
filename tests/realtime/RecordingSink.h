#pragma once

#include "realtime/SampleSink.h"

#include <vector>

namespace lx742::test {

// A chart in memory: Points, the data written so far (which outlives a
// smaller Points, as a chart's data does), the manual X range and redraws.
struct RecordingSink : SampleSink {
    int points = 0;
    std::vector<double> xs;
    std::vector<float> ys;
    double minX = 0, maxX = 0;
    int refreshes = 0;
    int clears = 0;

    int count() const override { return points; }
    double x(int i) const override { return i >= 0 && i < int(xs.size()) ? xs[i] : 0.0; }
    float y(int i) const override { return i >= 0 && i < int(ys.size()) ? ys[i] : 0.0f; }
    void setPoints(int p) override { points = p; }
    void clearData() override {
        xs.clear();
        ys.clear();
        ++clears;
    }
    void setPoint(int i, double x, float y) override {
        if (i >= int(xs.size())) {
            xs.resize(i + 1);
            ys.resize(i + 1);
        }
        xs[i] = x;
        ys[i] = y;
    }
    double manualMaxX() const override { return maxX; }
    void setManualMinX(double x) override { minX = x; }
    void setManualMaxX(double x) override { maxX = x; }
    void refresh() override { ++refreshes; }
};

} // namespace lx742::test
