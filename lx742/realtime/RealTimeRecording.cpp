#include "RealTimeRecording.h"

#include "RecordingPeriod.h"
#include "SamplingRates.h"
#include "graph/DateTimeValue.h"

#include <algorithm>
#include <cmath>

namespace lx742 {

namespace {

double seconds(double s) {
    return s / kSecondsPerDay;
}

} // namespace

std::optional<int> RealTimeRecording::rateToItem(float rate) {
    return samplingRateItem(rate);
}

RealTimeRecording::CountEntry RealTimeRecording::parseCount(const QString &text) {
    CountEntry entry;
    entry.text = text;
    entry.count = text.trimmed().toInt(&entry.valid, 10);
    return entry;
}

std::optional<float> RealTimeRecording::parseRate(const QString &text, const QLocale &locale) {
    bool ok = false;
    const float rate = locale.toFloat(text.trimmed(), &ok);
    return ok ? std::optional<float>(rate) : std::nullopt;
}

QString RealTimeRecording::initialPeriodText() const {
    return plainPeriodText(
        recordingSeconds(kGraphPoints, sampleIntervalMs(RealTimeRate, pace_.periodMs()) / 1000.0));
}

qint64 RealTimeRecording::sampleIntervalMs(double rate, int framePeriodMs) {
    const qint64 period = std::max(1, framePeriodMs);
    // The same test as SampleRealTime's: a frame up to the jitter early is on time.
    const qint64 dueMs = std::llround(rate * 1000.0) - kFrameJitterMs;
    const qint64 frames = std::max<qint64>(1, (dueMs + period - 1) / period);
    return frames * period;
}

void RealTimeRecording::graphOpened(SampleSink &sink, double now) {
    sink_ = &sink;
    sink.setPoints(kGraphPoints);
    sink.setManualMinX(now);
    sink.setManualMaxX(now + seconds(double(RealTimeRate) * kGraphPoints));
    if (const auto item = rateToItem(RealTimeRate))
        SelectedRateItem = *item;
    LastSampleTime = now;
}

void RealTimeRecording::graphClosed() {
    sink_ = nullptr;
    RealTimeRunning = false;
    RealTimeCount = 0;
}

RealTimeRecording::RunResult RealTimeRecording::run(const QString &rateText,
                                                    const QString &countText, const QLocale &locale,
                                                    double now, Weighting weighting) {
    RunResult result;
    result.countText = countText;
    const std::optional<float> rate = parseRate(rateText, locale);
    const CountEntry count = parseCount(countText);
    if (!rate)
        result.outcome = RunOutcome::InvalidRate;
    else if (!count.valid)
        result.outcome = RunOutcome::InvalidCount;
    else
        start(count.count, *rate, now, weighting);
    return result;
}

void RealTimeRecording::start(int count, float rate, double now, Weighting weighting) {
    RealTimeRate = rate;
    RealTimeWeighting = weighting;
    if (const auto item = rateToItem(rate))
        SelectedRateItem = *item;
    if (sink_) {
        sink_->setPoints(count);
        sink_->clearData();
    }
    RealTimeCount = 0;
    RealTimeMax = kStartMax;
    RealTimeMin = kStartMin;
    StartTime = now;
    if (sink_) {
        sink_->setManualMinX(now);
        sink_->setManualMaxX(now + seconds(kStartSpanSeconds));
    }
    RealTimeRunning = true;
}

RealTimeRecording::SampleResult RealTimeRecording::SampleRealTime(double T, float v, double now,
                                                                  Weighting weighting) {
    SampleResult result;
    pace_.frameArrived(std::llround(now * kSecondsPerDay * 1000.0));
    if (!RealTimeRunning || !sink_)
        return result;
    // Measured in whole milliseconds, the clock's resolution. A frame that
    // comes a little early still counts, or a rate equal to the frame period
    // would skip every frame that the line delivered a few milliseconds soon.
    const qint64 elapsedMs = std::llround((now - LastSampleTime) * kSecondsPerDay * 1000.0);
    const qint64 dueMs = std::llround(double(RealTimeRate) * 1000.0) - kFrameJitterMs;
    if (elapsedMs < dueMs)
        return result;
    result.taken = true;
    result.weightingChanged = noteWeighting(weighting);
    LastSampleTime = now;
    RealTimeUnsaved = true;
    if (v > RealTimeMax) {
        RealTimeMax = v;
        RealTimeMaxTime = T;
        result.newMaximum = true;
    }
    if (v < RealTimeMin) {
        RealTimeMin = v;
        RealTimeMinTime = T;
        result.newMinimum = true;
    }
    sink_->setPoint(RealTimeCount, T, v);
    ++RealTimeCount;
    // The time axis grows in 30-second steps; its left end stays at the start.
    if (sink_->manualMaxX() < T)
        sink_->setManualMaxX(T + seconds(kGrowSeconds));
    // At the fastest rate every second sample is drawn, to keep up with the frames.
    if (SelectedRateItem != kFastestItem || RealTimeCount % 2 == 0)
        sink_->refresh();
    if (RealTimeCount > sink_->count() - 1) {
        result.stopped = true;
        result.stop = Stop(now);
    }
    if (observer_)
        observer_(result);
    return result;
}

bool RealTimeRecording::noteWeighting(Weighting weighting) {
    if (weighting == Weighting::Unknown || weighting == RealTimeWeighting)
        return false;
    // The weighting seen at the start may have been switched before the first sample.
    if (RealTimeCount == 0 || RealTimeWeighting == Weighting::Unknown) {
        RealTimeWeighting = weighting;
        return true;
    }
    if (RealTimeWeighting == Weighting::Mixed)
        return false;
    RealTimeWeighting = Weighting::Mixed;
    return true;
}

RealTimeRecording::StopResult RealTimeRecording::Stop(double now) {
    StopResult result;
    RealTimeRunning = false;
    if (!sink_)
        return result;
    result.graphExists = true;
    if (sink_->count() > RealTimeCount && RealTimeCount > 0) {
        // Stopped early: the chart keeps exactly the samples taken.
        const int last = RealTimeCount - 1;
        const double x = sink_->x(last);
        const float y = sink_->y(last);
        sink_->setPoints(RealTimeCount);
        sink_->setPoint(last, x, y);
        sink_->refresh();
    }
    sink_->setManualMaxX(now);
    // Only the samples the chart holds count: with a count of 0 the chart
    // keeps none of them, and reading past its points gives the null value.
    const int held = std::min(RealTimeCount, sink_->count());
    double sum = 0;
    for (int i = 0; i < held; ++i)
        sum += sink_->y(i);
    result.average = held > 0 ? sum / held : 0.0;
    result.slider = sliderForCount(held);
    sink_->refresh();
    return result;
}

void RealTimeRecording::Clear(double now) {
    if (sink_) {
        sink_->setPoints(kClearedPoints);
        sink_->setManualMinX(now);
        sink_->setManualMaxX(now + seconds(kClearedSpanSeconds));
        sink_->refresh();
        sink_->clearData();
    }
    RealTimeCount = 0;
}

RealTimeRecording::RateChange RealTimeRecording::samplingRateChanged(int item, const QString &text,
                                                                     const QLocale &locale) {
    if (RealTimeRunning) {
        // The list shows the running rate again; past its last item it keeps the pick.
        SelectedRateItem = rateToItem(RealTimeRate).value_or(item);
        return RateChange::RefusedWhileRunning;
    }
    SelectedRateItem = item;
    const std::optional<float> rate = parseRate(text, locale);
    if (!rate)
        return RateChange::Ignored;
    RealTimeRate = *rate;
    return RateChange::Accepted;
}

} // namespace lx742
