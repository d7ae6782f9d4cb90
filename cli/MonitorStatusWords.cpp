/*
 * Builds the monitor's status text and decides at each tick where it goes. A tick does nothing
 * unless a status was asked for or the file is due; otherwise one set of lines serves both, so the
 * output and the file agree when both are written. The facts are read afresh from the monitor and
 * the alarms each time, and only the status file keeps its own timing.
 */
#include "MonitorStatusWords.h"

#include "CommandSupport.h"
#include "DurationText.h"

#include "monitor/Alarms.h"
#include "monitor/DayFileLines.h"

namespace lx742::cli {

namespace {

// The number counts tenths, so 653 held with weighting A and fast speed gives "65.3 dBA FAST
// (held) at" and the time. OVER and UNDER replace the number, and the kind brings its own leading
// space, so a plain reading leaves no gap.
QString readingText(const KeptReading &r) {
    const DecodedFrame &f = r.frame;
    const QString value = f.over    ? QString("OVER")
                          : f.under ? QString("UNDER")
                                    : QString::number(f.number / 10.0, 'f', 1);
    const QString kind = r.kind == KeptReading::Kind::Held       ? " (held)"
                         : r.kind == KeptReading::Kind::Recalled ? " (recalled)"
                                                                 : "";
    return QString("%1 %2 %3%4 at %5")
        .arg(value, f.weightingC ? "dBC" : "dBA", f.slow ? "SLOW" : "FAST", kind,
             DayFileLines::timeText(r.arrival));
}

} // namespace

void MonitorStatusWords::tick(qint64 tickMs, const QDateTime &now) {
    // Asking also clears the request, so it is done once per tick and the answer kept.
    const bool asked = env_.statusRequested();
    if (!asked && !file_.isDue(tickMs))
        return;
    const QStringList said = lines(now);
    if (asked)
        for (const QString &l : said)
            line(env_.out, l);
    // A status that cannot be written now is written at the next turn;
    // the day files' own troubles are said where they happen.
    if (file_.isDue(tickMs))
        file_.write((said.join('\n') + '\n').toUtf8(), tickMs);
}

QStringList MonitorStatusWords::lines(const QDateTime &now) const {
    const MonitorStatus s = monitor_.status();
    QStringList l;
    l << QString("monitor of %1 into %2, running since %3 (%4)")
             .arg(s.port, dir_, DayFileLines::timeText(s.since),
                  durationText(s.since.msecsTo(now)));
    l << QString("meter: %1").arg(s.meterPresent ? "present" : "away, looked for");
    l << QString("readings kept: %1").arg(s.readingsKept);
    l << QString("gaps: %1, %2 in all").arg(s.gaps).arg(durationText(s.gapMs));
    l << QString("level: %1").arg(s.last ? readingText(*s.last) : QString("none yet"));
    // Null when the monitor runs without alarm rules.
    if (alarms_)
        for (const AlarmWatch &w : alarms_->watches()) {
            // The level can be absent whatever the alarm's state, so the two are worded
            // separately.
            const std::optional<double> level = w.level();
            const QString state =
                w.raised() ? QString("raised since %1").arg(DayFileLines::timeText(w.raisedSince()))
                           : QString("quiet");
            l << QString("alarm %1: %2, %3")
                     .arg(w.rule().text,
                          level ? QString::number(*level, 'f', 1) + " dB" : QString("no level"),
                          state);
        }
    l << QString("said at %1").arg(DayFileLines::timeText(now));
    return l;
}

} // namespace lx742::cli
