/*
 * Feeds kept readings and the passing of time to one watch per rule, and passes each event on: to
 * the log, to the report and, when an alarm is raised, to the user's program. Readings, ticks and
 * the stop all go through happened(), while tell() hands on the troubles that the program's calls
 * return.
 */
#include "Alarms.h"

#include "DayFileLines.h"

namespace lx742 {

namespace {
// What a program still running at the stop gets to end on its own.
constexpr int kFinishGraceMs = 5000;
} // namespace

Alarms::Alarms(const QString &folder, AlarmSettings settings, AlarmReport &report)
    : report_(report), log_(folder) {
    for (AlarmRule &rule : settings.rules)
        watches_.emplace_back(std::move(rule), settings.minimumMs, settings.hysteresisDb);
    if (!settings.program.isEmpty())
        program_ = std::make_unique<AlarmProgram>(settings.program);
}

void Alarms::readingKept(const KeptReading &reading) {
    if (!reading.level)
        return;
    for (AlarmWatch &watch : watches_)
        happened(watch.addReading(*reading.level, reading.frame.weightingC, reading.arrival,
                                  reading.tickMs),
                 reading.tickMs);
}

void Alarms::tick(qint64 tickMs, const QDateTime &now) {
    for (AlarmWatch &watch : watches_)
        happened(watch.poll(now, tickMs), tickMs);
    if (program_)
        tell(program_->poll(tickMs));
}

void Alarms::finish(const QDateTime &now, qint64 tickMs) {
    // A watch can only answer Stopped here, and happened() starts the program on Raised alone, so
    // stopping launches nothing new.
    for (AlarmWatch &watch : watches_)
        happened(watch.finish(now, tickMs), tickMs);
    if (program_) {
        tell(program_->poll(tickMs));
        tell(program_->finish(kFinishGraceMs));
    }
}

void Alarms::happened(const std::optional<AlarmEvent> &event, qint64 tickMs) {
    if (!event)
        return;
    // The log is written before the report is told, so that the report can carry the reason when
    // the line was not written.
    report_.alarmChanged(*event, log_.write(*event) ? SaveError::None : log_.error());
    if (program_ && event->kind == AlarmEvent::Raised) {
        tell(program_->start({event->rule, DayFileLines::timeText(event->start),
                              QString::number(event->levelDb, 'f', 1),
                              QString::number(event->thresholdDb)},
                             tickMs));
    }
}

void Alarms::tell(const std::vector<AlarmProgramTrouble> &troubles) {
    for (const AlarmProgramTrouble &trouble : troubles)
        report_.alarmProgramTrouble(trouble);
}

} // namespace lx742
