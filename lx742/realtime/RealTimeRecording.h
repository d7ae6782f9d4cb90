#pragma once

#include "FramePace.h"
#include "SampleSink.h"
#include "graph/GraphStatistics.h"
#include "graph/Weighting.h"

#include <QLocale>
#include <QString>
#include <functional>
#include <optional>

namespace lx742 {

// The real-time recording: live readings sampled into the real-time graph's
// chart, one sample per display frame once the sampling interval has passed
// since the last sample. Sampling follows the frames, not a timer, so a late
// frame delays every later sample; a frame a little early is on time. Times
// are days since 1899-12-30; the window turns the outcomes into its fields,
// buttons and messages.
class RealTimeRecording {
public:
    static constexpr int kGraphPoints = 2000;  // a new real-time graph and the setup's period
    static constexpr int kClearedPoints = 200; // after Clear
    static constexpr double kStartSpanSeconds = 100;
    static constexpr double kGrowSeconds = 30;
    static constexpr double kClearedSpanSeconds = 30;
    static constexpr float kStartMax = -9999.0f;
    static constexpr float kStartMin = 9999.0f;
    // How early a frame may come and still be sampled. The meter sends a
    // frame every 500 ms, but each one takes about 20 ms on the line (19 bytes
    // at 9600 8N1), a USB serial adapter holds bytes for up to 16 ms and the
    // event loop adds a few more; 50 ms covers that and stays far below half
    // a frame period, so a rate never takes the frame before the one it is due on.
    static constexpr int kFrameJitterMs = 50;
    // The first item of the sampling-rate list (SamplingRates.h).
    static constexpr int kFastestItem = 0;

    struct CountEntry {
        bool valid = false;
        int count = 0;
        QString text; // as entered, for the "not valid" message
    };
    enum class RunOutcome { Started, InvalidCount, InvalidRate };
    struct RunResult {
        RunOutcome outcome = RunOutcome::Started;
        QString countText;
    };
    struct StopResult {
        bool graphExists = false;
        double average = 0; // of the samples read back from the chart; 0 without samples
        SliderPlacement slider;
    };
    struct SampleResult {
        bool taken = false;
        bool newMaximum = false;
        bool newMinimum = false;
        bool stopped = false; // the point limit was reached; stop holds Stop's figures
        StopResult stop;
        bool weightingChanged = false; // RealTimeWeighting is new with this sample
    };
    enum class RateChange { Accepted, Ignored, RefusedWhileRunning };
    // Told of every sample taken, so the window can fill its fields.
    using SampleObserver = std::function<void(const SampleResult &result)>;

    float RealTimeRate = 0.2f; // seconds
    bool RealTimeRunning = false;
    int RealTimeCount = 0;
    double LastSampleTime = 0;
    float RealTimeMax = kStartMax;
    float RealTimeMin = kStartMin;
    double RealTimeMaxTime = 0;
    double RealTimeMinTime = 0;
    bool RealTimeUnsaved = false;
    double StartTime = 0; // when the recording started, for the start time field
    // What the samples were measured with: the meter's weighting as the
    // recording starts, that of the first sample once taken, and Mixed from
    // a sample whose weighting differs from the earlier ones on.
    Weighting RealTimeWeighting = Weighting::Unknown;
    // The sampling-rate list's selection; -1 before the graph first shows a rate.
    int SelectedRateItem = -1;

    // The list item for a rate: none for 30.5 s and more (the selection stays).
    static std::optional<int> rateToItem(float rate);
    static CountEntry parseCount(const QString &text);
    static std::optional<float> parseRate(const QString &text, const QLocale &locale);
    // The period of a full graph at the current rate, as the setup dialog first shows it.
    QString initialPeriodText() const;
    // The interval a rate really gets: a sample is taken on the first frame
    // due, so the rate goes up to a whole number of frame periods.
    static qint64 sampleIntervalMs(double rate, int framePeriodMs);
    // How often the meter's frames have been coming.
    const FramePace &pace() const { return pace_; }
    // Run asks before it resets a graph that holds a recording.
    bool hasRecording() const { return RealTimeRunning || RealTimeCount > 0; }

    // The real-time graph was created: its chart is prepared for a full graph
    // at the current rate and the interval starts now.
    void graphOpened(SampleSink &sink, double now);
    // The real-time graph was closed: a running recording ends without Stop.
    void graphClosed();
    SampleSink *graph() const { return sink_; }
    // The chart's Points: how many samples the recording takes before it stops.
    int pointCapacity() const { return sink_ ? sink_->count() : 0; }
    void setSampleObserver(SampleObserver observer) { observer_ = std::move(observer); }

    // The setup dialog closed with Start: reads its rate and count texts and
    // starts; weighting is the meter's as it starts.
    RunResult run(const QString &rateText, const QString &countText, const QLocale &locale,
                  double now, Weighting weighting);
    void start(int count, float rate, double now, Weighting weighting = Weighting::Unknown);
    // Once per decoded frame: T is the frame's time stamp, v its reading in
    // dB, weighting the frame's (Unknown: it says nothing about the weighting).
    SampleResult SampleRealTime(double T, float v, double now,
                                Weighting weighting = Weighting::Unknown);
    StopResult Stop(double now);
    // Empties the real-time graph (user annotations are the window's).
    void Clear(double now);
    // The user picked another item of the sampling-rate list.
    RateChange samplingRateChanged(int item, const QString &text, const QLocale &locale);

private:
    // Takes a sample's weighting into RealTimeWeighting; true when that changed.
    bool noteWeighting(Weighting weighting);

    SampleSink *sink_ = nullptr;
    SampleObserver observer_;
    FramePace pace_;
};

} // namespace lx742
