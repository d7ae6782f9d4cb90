/*
 * Decodes display frames and passes each result on to the panel, when there is one, and to the
 * samplers that are set. Panel drawing compares the frame with the last values in the shared
 * state; PanelRefreshAll overrides that comparison for digits, annunciators and battery, and is
 * cleared once they are drawn. MAX and MIN blink from a timer that drawAnnunciators starts and
 * stops and MaxMinTimerTimer serves.
 */
#include "DisplayDecoder.h"

#include "link/LinkContext.h"
#include "link/Packets.h"

#include <QRegularExpression>
#include <QTime>

namespace lx742 {

namespace {

// A packed decimal byte reads correctly as hex text: 0x23 gives "23", and 0x09 keeps its zero.
QString twoHex(std::uint8_t b) {
    return QString("%1").arg(b, 2, 16, QChar('0')).toUpper();
}

// Takes the first character after the hour letters: "HH.mm.ss" gives a point. A letter or space
// there, or a format without an hour, falls back to a colon.
QString timeSeparator(const QLocale &locale) {
    const QString format = locale.timeFormat(QLocale::LongFormat);
    const int hour = format.indexOf(QRegularExpression("[hH]"));
    for (int i = hour + 1; hour >= 0 && i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == 'h' || c == 'H')
            continue;
        if (c.isLetter() || c.isSpace())
            break;
        return QString(c);
    }
    return ":";
}

// The system's time format as the meter's 24-hour clock is read in it: its
// time zone and AM/PM marks dropped, since the meter sends neither.
QString clockFormat(const QLocale &locale) {
    QString format = locale.timeFormat(QLocale::LongFormat);
    format.remove(QRegularExpression("[aApPt]+"));
    return format.trimmed();
}

} // namespace

DisplayDecoder::DisplayDecoder(Platform &platform, DisplayState &state, Timer &maxMinTimer,
                               bool &BlinkBusy)
    : platform_(platform), state_(state), maxMinTimer_(maxMinTimer), blinkBusy_(BlinkBusy) {}

int DisplayDecoder::barWidth(float reading) {
    // 70 dB gives m = 20 and a width of 41; from 130 dB on the width stays at 101.
    int m = int((reading - 30.0f) * 0.5f); // truncated toward zero
    if (m > 50)
        m = 50;
    return 2 * m + 1;
}

QString DisplayDecoder::meterTimeText(std::uint8_t h, std::uint8_t m, std::uint8_t s,
                                      const QLocale &locale) {
    const QString built = twoHex(h) + ":" + twoHex(m) + ":" + twoHex(s);
    // Text the format does not match, such as an hour of 25, gives an invalid time and is returned
    // as built.
    const QTime time = QTime::fromString(built, clockFormat(locale));
    if (!time.isValid())
        return built;
    const QString sep = timeSeparator(locale);
    // The quotes make toString copy the separator literally instead of reading it as part of the
    // format.
    return time.toString("HH'" + sep + "'mm'" + sep + "'ss");
}

QString DisplayDecoder::recCaption(const DecodedFrame &d) {
    return d.recording ? "REC" : d.full ? "FULL" : "";
}

void DisplayDecoder::DecodeDisplayFrame(const QByteArray &frame) {
    // fromBytes does not check the length, so a short frame is dropped here, before any state
    // changes.
    if (frame.size() < DisplayFrame::kSize)
        return;
    // Taken before decoding and drawing, so that both samplers get the same time and drawing does
    // not delay it.
    const QDateTime frameTime = platform_.now();
    const DecodedFrame d = DecodedFrame::fromBytes(frame);
    state_.MeterRecording = d.recording;
    state_.lastReading = d.reading;
    state_.lastWeighting = d.weightingC ? Weighting::C : Weighting::A;

    if (panel_) {
        PanelView &p = *panel_;
        p.setClockShown(d.clockShown);
        p.setReadShown(d.read);
        if (d.read)
            p.setReadNumber(QString::number(d.readNumber));

        if (d.seconds != state_.LastSeconds) {
            p.setTimeText(meterTimeText(d.hours, d.minutes, d.seconds, locale_));
            p.setDateText(twoHex(d.date[0]) + "-" + twoHex(d.date[1]) + "-" + twoHex(d.date[2]));
            state_.LastSeconds = d.seconds;
        }
        if (d.number != state_.LastValue || state_.PanelRefreshAll)
            drawDigits(d.number);
        if (d.status1 != state_.LastStatus1 || d.status2 != state_.LastStatus2 ||
            state_.PanelRefreshAll)
            drawAnnunciators(d);
        p.setRecCaption(recCaption(d));
        p.setBarWidth(barWidth(d.reading));
        // Cleared only when a panel is there: a request made while it is closed waits for the
        // first frame drawn.
        state_.PanelRefreshAll = false;
    }

    if (sampler_)
        sampler_(d.reading, frameTime);
    if (frameSampler_)
        frameSampler_(d, frameTime);
}

void DisplayDecoder::drawDigits(int number) {
    const int d1 = number / 1000;
    // Numbers of 11000 and above cannot be shown: the digits stay as they are.
    if (d1 <= 10) {
        // The leftmost place shows a 1 or nothing: 1053 gives 1, 0, 5, 3, while 725 gives blank,
        // 7, 2, 5.
        const std::array<int, 4> index{d1 == 1 ? 1 : kBlankDigit, (number % 1000) / 100,
                                       (number % 100) / 10, number % 10};
        for (int i = 0; i < 4; ++i) {
            if (index[i] != state_.LastDigits[i] || state_.PanelRefreshAll) {
                panel_->setDigitImage(i, index[i]);
                state_.LastDigits[i] = index[i];
            }
        }
    } else if (state_.PanelRefreshAll) {
        // A new panel shows no digits yet: the next number it can show draws all four.
        state_.LastDigits.fill(-1);
    }
    // Kept even when the number could not be shown, so the same number is not tried again on the
    // next frame.
    state_.LastValue = number;
}

void DisplayDecoder::drawAnnunciators(const DecodedFrame &d) {
    PanelView &p = *panel_;
    if (!d.hold) {
        maxMinTimer_.stop();
        p.setMaxShown(false);
        p.setMinShown(false);
    } else if (d.selector == DisplayFrame::kSelectBoth) {
        // Other status bits can change while both marks blink; a timer already running keeps its
        // rhythm.
        if (!maxMinTimer_.isActive())
            maxMinTimer_.start();
    } else {
        maxMinTimer_.stop();
        if (d.selector == DisplayFrame::kSelectMax) {
            p.setMaxShown(true);
            p.setMinShown(false);
        } else if (d.selector == DisplayFrame::kSelectMin) {
            p.setMinShown(true);
            p.setMaxShown(false);
        }
    }
    p.setRecCaption(recCaption(d));
    p.setAutoOffShown(false);
    p.setSpeedCaption(d.slow ? "SLOW" : "FAST");
    p.setWeightingCaption(d.weightingC ? "dBC" : "dBA");
    p.setUnderShown(d.under);
    p.setOverShown(d.over);
    // A new panel draws the battery at once rather than at the next change of level.
    if (d.battery != state_.LastBattery || state_.PanelRefreshAll) {
        p.setBatteryLevel(d.battery);
        state_.LastBattery = d.battery;
    }
    // Set only when drawing, so the caller compares each frame with what the panel shows.
    state_.LastStatus1 = d.status1;
    state_.LastStatus2 = d.status2;
}

void DisplayDecoder::MaxMinTimerTimer() {
    BusyScope busy(blinkBusy_);
    // Both marks take the same phase and light up together. It goes on turning without a panel.
    state_.blinkPhase = !state_.blinkPhase;
    if (panel_) {
        panel_->setMaxShown(state_.blinkPhase);
        panel_->setMinShown(state_.blinkPhase);
    }
}

} // namespace lx742
