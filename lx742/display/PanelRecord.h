#pragma once

#include "PanelView.h"

#include <QString>
#include <array>

namespace lx742 {

// What the meter's display shows, kept as plain values as the decoder draws
// it: for users of the decoder that have no panel window (the command line,
// benchmarks, the fuzz target). -1 is "not drawn yet".
struct PanelRecord : PanelView {
    std::array<int, 4> digits{-1, -1, -1, -1};
    bool max = false, min = false, under = false, over = false, autoOff = true;
    bool clock = false, read = false, noConnection = false;
    QString rec, speed, weighting, time, date, readNumber;
    int battery = -1, bar = -1;

    void setDigitImage(int position, int index) override { digits[position] = index; }
    void setMaxShown(bool shown) override { max = shown; }
    void setMinShown(bool shown) override { min = shown; }
    void setRecCaption(const QString &caption) override { rec = caption; }
    void setSpeedCaption(const QString &caption) override { speed = caption; }
    void setWeightingCaption(const QString &caption) override { weighting = caption; }
    void setUnderShown(bool shown) override { under = shown; }
    void setOverShown(bool shown) override { over = shown; }
    void setAutoOffShown(bool shown) override { autoOff = shown; }
    void setBatteryLevel(int level) override { battery = level; }
    void setClockShown(bool shown) override { clock = shown; }
    void setTimeText(const QString &text) override { time = text; }
    void setDateText(const QString &text) override { date = text; }
    void setReadShown(bool shown) override { read = shown; }
    void setReadNumber(const QString &text) override { readNumber = text; }
    void setBarWidth(int pixels) override { bar = pixels; }
    void setNoConnectionShown(bool shown) override { noConnection = shown; }
};

} // namespace lx742
