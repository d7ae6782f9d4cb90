/*
 * Test doubles that stand where the session reports to its views and keep what they are told for
 * later checks. The link observers count notifications, and the derived one also samples the link
 * state it points at, so a test has to set that pointer before ownership is recorded. The panel
 * forwards each setter to PanelRecord first and then counts it, so the stored state and the tally
 * can be checked separately.
 */
#pragma once

#include "display/PanelRecord.h"
#include "link/LinkObserver.h"
#include "link/LinkState.h"
#include "link/Platform.h"

#include <QList>
#include <QMap>

namespace lx742::test {

// Remembers what the link told.
struct RecordingLinkObserver : LinkObserver {
    int changes = 0;
    int streamStarts = 0;
    int frameCounts = 0;
    // In call order, with repeats kept: a port searched twice appears twice.
    QStringList searched;

    void linkChanged() override { ++changes; }
    void searchingPort(const QString &port) override { searched << port; }
    void streamStarting() override { ++streamStarts; }
    void framesCounted() override { ++frameCounts; }
};

// Remembers each change of the port's owner and when the hourglass came up.
struct OwnerObserver : RecordingLinkObserver {
    // Without a clock, busyTicks stays empty.
    explicit OwnerObserver(Platform *clock = nullptr) : clock(clock) {}
    Platform *clock;
    // Not owned, and read on every linkChanged(), so the state must outlive those calls. While it
    // is null, notifications still raise changes but add nothing to owned.
    const LinkState *state = nullptr; // set once the session exists
    QList<bool> owned;
    QList<qint64> busyTicks;
    void linkChanged() override {
        // Replaces the base version without calling it, so the count has to be kept here too.
        ++changes;
        // The first sample is stored whatever its value, later ones only when they differ from the
        // last: false, false, true, true, false gives owned = {false, true, false} with changes =
        // 5.
        if (state && (owned.isEmpty() ? state->PortOwned : owned.last() != state->PortOwned))
            owned << state->PortOwned;
    }
    void busyChanged(bool busy) override {
        // Only the rise to busy is stamped; the end leaves no entry.
        if (busy && clock)
            busyTicks << clock->tickMs();
    }
};

// The panel's state as PanelRecord keeps it, and a count of every call, to
// see what was redrawn.
struct RecordingPanel : PanelRecord {
    QMap<QString, int> calls;

    // A missing key starts at 0, so the first call makes it 1. Calls that set the same value again
    // count as well.
    void count(const char *what) { ++calls[what]; }
    void setDigitImage(int p, int i) override {
        PanelRecord::setDigitImage(p, i);
        // One key serves all positions: setting four digits adds 4.
        count("digit");
    }
    void setMaxShown(bool s) override {
        PanelRecord::setMaxShown(s);
        count("max");
    }
    void setMinShown(bool s) override {
        PanelRecord::setMinShown(s);
        count("min");
    }
    void setRecCaption(const QString &c) override {
        PanelRecord::setRecCaption(c);
        count("rec");
    }
    void setSpeedCaption(const QString &c) override {
        PanelRecord::setSpeedCaption(c);
        count("speed");
    }
    void setWeightingCaption(const QString &c) override {
        PanelRecord::setWeightingCaption(c);
        count("weighting");
    }
    void setUnderShown(bool s) override {
        PanelRecord::setUnderShown(s);
        count("under");
    }
    void setOverShown(bool s) override {
        PanelRecord::setOverShown(s);
        count("over");
    }
    void setAutoOffShown(bool s) override {
        PanelRecord::setAutoOffShown(s);
        count("autoOff");
    }
    void setBatteryLevel(int l) override {
        PanelRecord::setBatteryLevel(l);
        count("battery");
    }
    void setClockShown(bool s) override {
        PanelRecord::setClockShown(s);
        count("clock");
    }
    void setTimeText(const QString &t) override {
        PanelRecord::setTimeText(t);
        count("time");
    }
    void setDateText(const QString &t) override {
        PanelRecord::setDateText(t);
        count("date");
    }
    void setReadShown(bool s) override {
        PanelRecord::setReadShown(s);
        count("read");
    }
    void setReadNumber(const QString &t) override {
        PanelRecord::setReadNumber(t);
        count("readNumber");
    }
    void setBarWidth(int w) override {
        PanelRecord::setBarWidth(w);
        count("bar");
    }
    void setNoConnectionShown(bool s) override {
        PanelRecord::setNoConnectionShown(s);
        count("noConnection");
    }
};

} // namespace lx742::test
