/*
 * Turns the caller's clock into a repeating bar position.
 */
#include "forms/common/ActivityBar.h"

ActivityBar::ActivityBar(QWidget *parent) : QProgressBar(parent) {
    setRange(0, kSteps);
    setValue(0);
    setTextVisible(false);
}

void ActivityBar::step(qint64 tickMs) {
    // The extra step lets the bar reach full: 1999 ms gives 20.
    const int value = int((tickMs % kCycleMs) * (kSteps + 1) / kCycleMs);
    if (value != this->value())
        setValue(value);
}
