#pragma once

#include <QString>

namespace lx742 {

// The LCD of the control panel as the decoder drives it. The panel window
// implements it; the decoder talks to it only while the panel is open.
class PanelView {
public:
    virtual ~PanelView() = default;
    // position 0..3 from the left; index into the digit images (0..9 digits, 10 blank).
    virtual void setDigitImage(int position, int index) = 0;
    virtual void setMaxShown(bool shown) = 0;
    virtual void setMinShown(bool shown) = 0;
    virtual void setRecCaption(const QString &caption) = 0;
    virtual void setSpeedCaption(const QString &caption) = 0;     // "FAST"/"SLOW"
    virtual void setWeightingCaption(const QString &caption) = 0; // "dBA"/"dBC"
    virtual void setUnderShown(bool shown) = 0;
    virtual void setOverShown(bool shown) = 0;
    virtual void setAutoOffShown(bool shown) = 0;
    // Shows the battery image of level 0..3 and hides the others.
    virtual void setBatteryLevel(int level) = 0;
    virtual void setClockShown(bool shown) = 0; // date and time labels
    virtual void setTimeText(const QString &text) = 0;
    virtual void setDateText(const QString &text) = 0;
    virtual void setReadShown(bool shown) = 0; // the READ image and the reading number
    virtual void setReadNumber(const QString &text) = 0;
    virtual void setBarWidth(int pixels) = 0;
    virtual void setNoConnectionShown(bool shown) = 0;
};

} // namespace lx742
