#pragma once

#include <QProgressBar>

// A bar that moves while an exchange with the meter prepares or runs without
// a count to show. It is moved by the exchange's own clock (step), not by a
// timer of its own, so that it moves whenever the exchange lets the windows
// repaint, on the virtual clock of the tests too.
class ActivityBar : public QProgressBar {
    Q_OBJECT
public:
    explicit ActivityBar(QWidget *parent = nullptr);

    // Fills from empty to full in kCycleMs, then starts again.
    void step(qint64 tickMs);

    static constexpr int kCycleMs = 2000;
    static constexpr int kSteps = 20;
};
