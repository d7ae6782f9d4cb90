#pragma once

#include <QMdiSubWindow>

// An MDI child without a caption bar, fixed to its widget's size. Minimised,
// it shows as a small title strip like any other child, so that the user can
// still see it and click it back; restored, it is captionless again.
class CaptionlessSubWindow : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit CaptionlessSubWindow(QWidget *widget);

    void minimizeToStrip();

private:
    void becomeCaptionless();
};
