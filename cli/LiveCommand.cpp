// The live command: the meter's display, one line per frame.
#include "CommandSupport.h"
#include "Commands.h"
#include "MeterConnection.h"

#include "display/PanelView.h"

namespace lx742::cli {

namespace {

// How often the live display looks for frames; they come twice a second.
constexpr int kLivePollMs = 20;

// What the meter's display shows, kept as the decoder draws it.
class PanelRecord : public PanelView {
public:
    void setDigitImage(int, int) override {}
    void setMaxShown(bool shown) override { max = shown; }
    void setMinShown(bool shown) override { min = shown; }
    void setRecCaption(const QString &caption) override { rec = caption; }
    void setSpeedCaption(const QString &caption) override { speed = caption; }
    void setWeightingCaption(const QString &caption) override { weighting = caption; }
    void setUnderShown(bool shown) override { under = shown; }
    void setOverShown(bool shown) override { over = shown; }
    void setAutoOffShown(bool) override {}
    void setBatteryLevel(int level) override { battery = level; }
    void setClockShown(bool) override {}
    void setTimeText(const QString &) override {}
    void setDateText(const QString &) override {}
    void setReadShown(bool) override {}
    void setReadNumber(const QString &) override {}
    void setBarWidth(int) override {}
    void setNoConnectionShown(bool) override {}

    QString lineFor(float reading, const QDateTime &arrival) const {
        QStringList flags;
        if (max)
            flags << "MAX";
        if (min)
            flags << "MIN";
        if (!rec.isEmpty())
            flags << rec;
        flags << QString("BAT%1").arg(battery);
        const QString level = over    ? QString("OVER")
                              : under ? QString("UNDER")
                                      : QString::number(double(reading), 'f', 1);
        // With the offset from UTC, so that a log read later, elsewhere or
        // across a change of daylight saving time tells the moment exactly.
        const QDateTime stamped = arrival.toOffsetFromUtc(arrival.offsetFromUtc());
        return QStringList{stamped.toString(Qt::ISODateWithMs), level, weighting, speed,
                           flags.join(' ')}
            .join('\t');
    }

    bool max = false, min = false, under = false, over = false;
    int battery = 0;
    QString rec, speed, weighting;
};

} // namespace

int runLive(const QStringList &args, Environment &env) {
    Arguments a;
    if (!parse(args, {"--port", "--seconds"}, {}, a) || !a.positional.isEmpty() ||
        !a.options.count("--port"))
        return usageError(env, "live");
    int seconds = -1;
    if (a.options.count("--seconds")) {
        bool ok = false;
        seconds = a.options["--seconds"].toInt(&ok);
        if (!ok || seconds < 1)
            return usageError(env, "live");
    }
    MeterConnection connection(env);
    if (const QString problem = connection.open(a.options["--port"]); !problem.isEmpty())
        return failure(env, problem);
    MeterSession &session = connection.session();
    PanelRecord panel;
    session.display().PanelRefreshAll = true;
    session.decoder().setPanel(&panel);
    session.decoder().setRealTimeSampler([&](float reading, const QDateTime &frameTime) {
        line(env.out, panel.lineFor(reading, frameTime));
    });
    Platform &platform = *env.platform;
    const qint64 start = platform.tickMs();
    while (!env.interrupted() && (seconds < 0 || platform.tickMs() - start < seconds * 1000LL)) {
        platform.processEvents();
        platform.sleepMs(kLivePollMs);
    }
    session.decoder().setPanel(nullptr);
    session.decoder().setRealTimeSampler({});
    return Done;
}

} // namespace lx742::cli
