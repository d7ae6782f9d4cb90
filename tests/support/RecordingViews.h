#pragma once

#include "display/PanelView.h"
#include "link/LinkObserver.h"
#include "link/LinkState.h"
#include "link/Platform.h"

#include <QList>
#include <QMap>
#include <array>

namespace lx742::test {

// Remembers what the link told.
struct RecordingLinkObserver : LinkObserver {
    int changes = 0;
    int streamStarts = 0;
    int frameCounts = 0;
    QStringList searched;

    void linkChanged() override { ++changes; }
    void searchingPort(const QString &port) override { searched << port; }
    void streamStarting() override { ++streamStarts; }
    void framesCounted() override { ++frameCounts; }
};

// Remembers each change of the port's owner and when the hourglass came up.
struct OwnerObserver : RecordingLinkObserver {
    // Without a clock no busy ticks are recorded. The pointer is not owned and must outlive the
    // observer's use.
    explicit OwnerObserver(Platform *clock = nullptr) : clock(clock) {}
    Platform *clock;
    const LinkState *state = nullptr; // set once the session exists
    QList<bool> owned;
    QList<qint64> busyTicks;
    void linkChanged() override {
        ++changes;
        // While the list is empty only true is recorded, and afterwards only a change: false,
        // true, true, false leaves true, false. The empty test also keeps last() from being called
        // on an empty list.
        if (state && (owned.isEmpty() ? state->PortOwned : owned.last() != state->PortOwned))
            owned << state->PortOwned;
    }
    void busyChanged(bool busy) override {
        if (busy && clock)
            busyTicks << clock->tickMs();
    }
};

// Remembers the panel's state and counts every call, to see what was redrawn.
struct RecordingPanel : PanelView {
    // The -1 marks a digit that has not been set. The position is not checked, so it must be 0 to
    // 3.
    std::array<int, 4> digits{-1, -1, -1, -1};
    // autoOff starts as true, unlike its neighbours, so finding it false means that the setter was
    // called.
    bool max = false, min = false, under = false, over = false, autoOff = true;
    bool clock = false, read = false, noConnection = false;
    QString rec, speed, weighting, time, date, readNumber;
    int battery = -1, bar = -1;
    QMap<QString, int> calls;

    // A missing key starts at zero, so the first call gives 1. All four digit positions share the
    // key "digit".
    void count(const char *what) { ++calls[what]; }
    void setDigitImage(int p, int i) override { digits[p] = i, count("digit"); }
    void setMaxShown(bool s) override { max = s, count("max"); }
    void setMinShown(bool s) override { min = s, count("min"); }
    void setRecCaption(const QString &c) override { rec = c, count("rec"); }
    void setSpeedCaption(const QString &c) override { speed = c, count("speed"); }
    void setWeightingCaption(const QString &c) override { weighting = c, count("weighting"); }
    void setUnderShown(bool s) override { under = s, count("under"); }
    void setOverShown(bool s) override { over = s, count("over"); }
    void setAutoOffShown(bool s) override { autoOff = s, count("autoOff"); }
    void setBatteryLevel(int l) override { battery = l, count("battery"); }
    void setClockShown(bool s) override { clock = s, count("clock"); }
    void setTimeText(const QString &t) override { time = t, count("time"); }
    void setDateText(const QString &t) override { date = t, count("date"); }
    void setReadShown(bool s) override { read = s, count("read"); }
    void setReadNumber(const QString &t) override { readNumber = t, count("readNumber"); }
    void setBarWidth(int w) override { bar = w, count("bar"); }
    void setNoConnectionShown(bool s) override { noConnection = s, count("noConnection"); }
};

} // namespace lx742::test
