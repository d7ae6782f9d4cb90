// The live command: the meter's display, one line per frame.
#include "CommandSupport.h"
#include "Commands.h"
#include "MeterConnection.h"

#include "display/PanelRecord.h"

namespace lx742::cli {

namespace {

// One line: arrival time, level or OVER/UNDER, weighting, response and the
// indications, as the display shows them.
QString liveLine(const PanelRecord &panel, float reading, const QDateTime &arrival) {
    QStringList flags;
    if (panel.max)
        flags << "MAX";
    if (panel.min)
        flags << "MIN";
    if (!panel.rec.isEmpty())
        flags << panel.rec;
    flags << QString("BAT%1").arg(panel.battery);
    const QString level = panel.over    ? QString("OVER")
                          : panel.under ? QString("UNDER")
                                        : QString::number(double(reading), 'f', 1);
    // With the offset from UTC, so that a log read later, elsewhere or
    // across a change of daylight saving time tells the moment exactly.
    const QDateTime stamped = arrival.toOffsetFromUtc(arrival.offsetFromUtc());
    return QStringList{stamped.toString(Qt::ISODateWithMs), level, panel.weighting, panel.speed,
                       flags.join(' ')}
        .join('\t');
}

} // namespace

int runLive(const QStringList &args, Environment &env) {
    Arguments a;
    QString why;
    if (!parse(args, {"--port", "--seconds"}, {}, a, &why) || !(why = a.unexpected(0)).isEmpty() ||
        !(why = a.missing({"--port"})).isEmpty())
        return usageError(env, "live", why);
    int seconds = -1;
    if (a.options.count("--seconds")) {
        bool ok = false;
        seconds = a.options["--seconds"].toInt(&ok);
        if (!ok || seconds < 1)
            return usageError(
                env, "live",
                QString("--seconds %1: a whole number of seconds, 1 or more").arg(a.options["--seconds"]));
    }
    MeterConnection connection(env);
    if (const QString problem = connection.open(a.options["--port"]); !problem.isEmpty())
        return failure(env, problem);
    connection.session().streamReadings(
        seconds < 0 ? -1 : seconds * 1000LL, [&env] { return env.interrupted(); },
        [&env](const PanelRecord &panel, float reading, const QDateTime &frameTime) {
            line(env.out, liveLine(panel, reading, frameTime));
        });
    return Done;
}

} // namespace lx742::cli
