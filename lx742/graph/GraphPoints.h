#pragma once

#include <vector>

namespace lx742 {

// The points of a chart's subset 0 as the graph code reads them: X a
// date-time (days since 1899-12-30), Y a level in dB.
class GraphPoints {
public:
    virtual ~GraphPoints() = default;
    // The chart's Points.
    virtual int count() const = 0;
    virtual double x(int i) const = 0;
    virtual float y(int i) const = 0;
};

// Points held in two vectors; an index beyond them reads as X 0, Y 0, like a
// chart point that never received data.
class PointVectors : public GraphPoints {
public:
    std::vector<double> xs;
    std::vector<float> ys;

    int count() const override { return int(xs.size()); }
    double x(int i) const override { return i >= 0 && i < int(xs.size()) ? xs[i] : 0.0; }
    float y(int i) const override { return i >= 0 && i < int(ys.size()) ? ys[i] : 0.0f; }
};

} // namespace lx742
