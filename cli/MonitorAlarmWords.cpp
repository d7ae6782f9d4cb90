/*
 * Puts alarm events and alarm program troubles into words, choosing the text by the kind of each.
 * runMonitor hands one such object to Alarms as its report. A single alarm event can give two
 * lines: the change itself on the output and, if saving it failed, the reason on stderr. Nothing
 * is remembered between calls; the folder and program names serve only to fill the texts.
 */
#include "MonitorAlarmWords.h"

#include "CommandSupport.h"
#include "DurationText.h"

#include "monitor/DayFileLines.h"

namespace lx742::cli {

namespace {

QString decibels(double db) {
    return QString::number(db, 'f', 1) + " dB";
}

} // namespace

void MonitorAlarmWords::alarmChanged(const AlarmEvent &e, SaveError writeError) {
    // Shared by the three kinds that end an alarm; Raised leaves it unused, since it tells the
    // start time instead.
    const QString ended = QString("after %1, at most %2")
                              .arg(durationText(e.durationMs), decibels(e.maximumDb));
    switch (e.kind) {
    case AlarmEvent::Raised:
        line(env_.out, QString("alarm %1 raised: %2 since %3")
                           .arg(e.rule, decibels(e.levelDb), DayFileLines::timeText(e.start)));
        break;
    case AlarmEvent::Cleared:
        line(env_.out,
             QString("alarm %1 cleared: %2 %3").arg(e.rule, decibels(e.levelDb), ended));
        break;
    case AlarmEvent::Unheard:
        line(env_.out,
             QString("alarm %1 ended: no readings for its whole window, %2").arg(e.rule, ended));
        break;
    case AlarmEvent::Stopped:
        line(env_.out, QString("alarm %1 ended by the stop %2").arg(e.rule, ended));
        break;
    }
    // Stands apart from the switch, so a failed write never hides the alarm change already told
    // above.
    if (writeError != SaveError::None)
        line(env_.err, QString("cannot write the alarms file in %1: %2")
                           .arg(dir_, saveErrorText(writeError)));
}

void MonitorAlarmWords::alarmProgramTrouble(const AlarmProgramTrouble &t) {
    QString text;
    switch (t.kind) {
    case AlarmProgramTrouble::NotStarted:
        text = QString("could not be started: %1").arg(t.detail);
        break;
    case AlarmProgramTrouble::TimedOut:
        text = QString("ran longer than %1 and was ended")
                   .arg(durationText(AlarmProgram::kLimitMs));
        break;
    case AlarmProgramTrouble::Failed:
        // The exit status is told only when there is no detail text to tell instead.
        text = t.detail.isEmpty() ? QString("failed with exit status %1").arg(t.exitStatus)
                                  : QString("failed: %1").arg(t.detail);
        break;
    case AlarmProgramTrouble::TooMany:
        text = QString("was not run: %1 runs of it are still going").arg(AlarmProgram::kMaxRunning);
        break;
    case AlarmProgramTrouble::Stopped:
        text = "was still running at the stop and was ended";
        break;
    }
    line(env_.err, QString("the alarm program %1 %2").arg(program_, text));
}

} // namespace lx742::cli
