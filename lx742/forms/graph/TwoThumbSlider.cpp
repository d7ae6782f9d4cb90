#include "forms/graph/TwoThumbSlider.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

TwoThumbSlider::TwoThumbSlider(QWidget *parent) : QWidget(parent) {
    setMinimumHeight(kThumbHeight + 4);
    setCursor(Qt::SizeHorCursor);
}

int TwoThumbSlider::clamped(int value) const {
    // An empty range (maximum below minimum) holds the thumbs at the minimum.
    return std::max(minimum_, std::min(value, maximum_));
}

void TwoThumbSlider::setRange(int minimum, int maximum) {
    minimum_ = minimum;
    maximum_ = maximum;
    moveThumb(1, value1_);
    moveThumb(2, value2_);
    update();
}

void TwoThumbSlider::setValue1(int value) {
    moveThumb(1, value);
}

void TwoThumbSlider::setValue2(int value) {
    moveThumb(2, value);
}

void TwoThumbSlider::moveThumb(int thumb, int value) {
    int &current = thumb == 1 ? value1_ : value2_;
    value = clamped(value);
    if (value == current)
        return;
    current = value;
    update();
    if (thumb == 1)
        emit value1Changed(value);
    else
        emit value2Changed(value);
}

int TwoThumbSlider::xOf(int value) const {
    // Thumb centres run from the left edge to the right edge, so the slider
    // lines up with the time axis it is placed under.
    const int span = maximum_ - minimum_;
    if (span <= 0)
        return 0;
    return int(std::lround(double(value - minimum_) * (width() - 1) / span));
}

int TwoThumbSlider::valueAt(int x) const {
    const int span = maximum_ - minimum_;
    if (span <= 0 || width() <= 1)
        return minimum_;
    return clamped(minimum_ + int(std::lround(double(x) * span / (width() - 1))));
}

void TwoThumbSlider::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const int middle = height() / 2;
    painter.fillRect(0, middle - kTrackHeight / 2, width(), kTrackHeight, Qt::yellow);
    for (int value : {value1_, value2_}) {
        const int x = std::clamp(xOf(value) - kThumbWidth / 2, 0, width() - kThumbWidth);
        painter.fillRect(x, middle - kThumbHeight / 2, kThumbWidth, kThumbHeight,
                         QColor(0, 255, 0));
        painter.setPen(Qt::black);
        painter.drawRect(x, middle - kThumbHeight / 2, kThumbWidth - 1, kThumbHeight - 1);
    }
}

void TwoThumbSlider::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton)
        return;
    // The nearer thumb follows the mouse; of two on one place, the one on
    // the side the mouse pulls to (so they can be pulled apart).
    const int x = int(event->position().x());
    const int d1 = std::abs(x - xOf(value1_));
    const int d2 = std::abs(x - xOf(value2_));
    dragged_ = d1 < d2 ? 1 : d2 < d1 ? 2 : (x > xOf(value2_)) == (value2_ >= value1_) ? 2 : 1;
    moveThumb(dragged_, valueAt(x));
}

void TwoThumbSlider::mouseMoveEvent(QMouseEvent *event) {
    if (dragged_ != 0)
        moveThumb(dragged_, valueAt(int(event->position().x())));
}

void TwoThumbSlider::mouseReleaseEvent(QMouseEvent *) {
    dragged_ = 0;
}
