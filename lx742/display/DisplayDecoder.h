#pragma once

#include "DecodedFrame.h"
#include "DisplayState.h"
#include "PanelView.h"
#include "link/Platform.h"

#include <QLocale>
#include <functional>

namespace lx742 {

// Turns each checked display frame into what the meter's LCD shows and draws
// it on the control panel, touching only what changed since the last frame.
class DisplayDecoder {
public:
    // Receives the reading and the frame time of every decoded frame: the
    // session hands them to its real-time recording.
    using RealTimeSampler = std::function<void(float reading, const QDateTime &frameTime)>;
    // Receives every decoded frame whole, with its arrival time: for users
    // that keep what the display shows (the unattended monitor).
    using FrameSampler = std::function<void(const DecodedFrame &frame, const QDateTime &frameTime)>;
    static constexpr int kBlankDigit = 10;

    DisplayDecoder(Platform &platform, DisplayState &state, Timer &maxMinTimer, bool &BlinkBusy);

    // The control panel while it is open; nullptr when it is closed.
    void setPanel(PanelView *panel) { panel_ = panel; }
    PanelView *panel() const { return panel_; }
    void setRealTimeSampler(RealTimeSampler sampler) { sampler_ = std::move(sampler); }
    void setFrameSampler(FrameSampler sampler) { frameSampler_ = std::move(sampler); }
    void setLocale(const QLocale &locale) { locale_ = locale; }

    void DecodeDisplayFrame(const QByteArray &frame);
    // The MAX/MIN blink tick.
    void MaxMinTimerTimer();

    // The bar graph's width in pixels for a reading in dB.
    static int barWidth(float reading);
    // hh:mm:ss as the meter sends it, written in the system's notation when the
    // system's time format reads it as a time, else as it was built.
    static QString meterTimeText(std::uint8_t h, std::uint8_t m, std::uint8_t s,
                                 const QLocale &locale);

private:
    void drawDigits(int number);
    void drawAnnunciators(const DecodedFrame &d);
    static QString recCaption(const DecodedFrame &d);

    Platform &platform_;
    DisplayState &state_;
    Timer &maxMinTimer_;
    bool &blinkBusy_;
    PanelView *panel_ = nullptr;
    RealTimeSampler sampler_;
    FrameSampler frameSampler_;
    QLocale locale_ = QLocale::system();
};

} // namespace lx742
