#pragma once

#include "chart/Chart.h"
#include "realtime/SampleSink.h"

namespace lx742 {

// Subset 0 of a graph window's chart, as the statistics, the text writer and
// the real-time recording read and write it.
class ChartPoints : public SampleSink {
public:
    explicit ChartPoints(Chart &chart) : chart_(chart) {}

    int count() const override { return chart_.points(); }
    double x(int i) const override { return chart_.x(0, i); }
    float y(int i) const override { return chart_.y(0, i); }
    void setPoints(int points) override { chart_.setPoints(points); }
    void clearData() override { chart_.clearSubset(0); }
    void setPoint(int i, double x, float y) override { chart_.setPoint(0, i, x, y); }
    double manualMaxX() const override { return chart_.manualMaxX(); }
    void setManualMinX(double x) override { chart_.setManualScaleX(x, chart_.manualMaxX()); }
    void setManualMaxX(double x) override {
        chart_.setManualScaleX(chart_.settings().manualMinX, x);
    }
    void refresh() override { chart_.refresh(); }

private:
    Chart &chart_;
};

} // namespace lx742
