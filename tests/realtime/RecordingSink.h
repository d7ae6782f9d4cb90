#pragma once

#include "realtime/SampleSink.h"

#include <algorithm>
#include <vector>

namespace lx742::test {

// A chart in memory that keeps the chart's contract: Points bounds the data,
// a point written past it is dropped, a smaller Points drops the points past
// it, and a point never written (or past Points) reads as X 0 and the null
// value. Besides: the manual X range and the redraws.
struct RecordingSink : SampleSink {
    static constexpr float kNull = 9999.0f;
    int points = 0;
    // The points written so far, up to the last one written; never more than Points.
    std::vector<double> xs;
    std::vector<float> ys;
    double minX = 0, maxX = 0;
    int refreshes = 0;
    int clears = 0;

    int count() const override { return points; }
    double x(int i) const override { return i >= 0 && i < int(xs.size()) ? xs[i] : 0.0; }
    float y(int i) const override { return i >= 0 && i < int(ys.size()) ? ys[i] : kNull; }
    void setPoints(int p) override {
        points = std::max(p, 0);
        if (int(xs.size()) > points) {
            xs.resize(points);
            ys.resize(points);
        }
    }
    void clearData() override {
        xs.clear();
        ys.clear();
        ++clears;
    }
    void setPoint(int i, double x, float y) override {
        if (i < 0 || i >= points)
            return;
        if (i >= int(xs.size())) {
            xs.resize(i + 1, 0.0);
            ys.resize(i + 1, kNull);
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
