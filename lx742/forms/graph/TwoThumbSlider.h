#pragma once

#include <QWidget>

// A horizontal slider with two thumbs that move independently (either may be
// left of the other): the two line cursors of a graph. The thumbs stay within
// minimum..maximum; every change of a thumb's value, by the user or by the
// program, is announced once.
class TwoThumbSlider : public QWidget {
    Q_OBJECT
public:
    explicit TwoThumbSlider(QWidget *parent = nullptr);

    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    int Value1() const { return value1_; }
    int Value2() const { return value2_; }
    void setRange(int minimum, int maximum);
    void setValue1(int value);
    void setValue2(int value);

    QSize sizeHint() const override { return {200, 16}; }

signals:
    void value1Changed(int value);
    void value2Changed(int value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    static constexpr int kThumbWidth = 4;
    static constexpr int kThumbHeight = 10;
    static constexpr int kTrackHeight = 5;

    int clamped(int value) const;
    int xOf(int value) const;
    int valueAt(int x) const;
    void moveThumb(int thumb, int value);

    int minimum_ = 0;
    int maximum_ = 100;
    int value1_ = 0;
    int value2_ = 100;
    int dragged_ = 0; // 1 or 2 while a thumb is dragged
};
