/*
 * Runs a program in child processes and gathers what went wrong with them, without an event loop.
 * start() polls first, so that runs already over free their places before the limit is checked. A
 * run leaves runs_ once its outcome is taken or it has been ended; the destructor ends what is
 * left with no grace and drops the troubles.
 */
#include "AlarmProgram.h"

#include <QProcess>
#include <csignal>
#include <optional>
#include <unistd.h>

namespace lx742 {

AlarmProgram::AlarmProgram(QString program) : program_(std::move(program)) {}

AlarmProgram::~AlarmProgram() {
    finish(0);
}

std::vector<AlarmProgramTrouble> AlarmProgram::start(const QStringList &arguments,
                                                      qint64 tickMs) {
    std::vector<AlarmProgramTrouble> troubles = poll(tickMs);
    if (running() >= kMaxRunning) {
        troubles.push_back({AlarmProgramTrouble::TooMany, {}, 0});
        return troubles;
    }
    Run run{std::make_unique<QProcess>(), tickMs};
    QProcess &p = *run.process;
    p.setProgram(program_);
    p.setArguments(arguments);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.setStandardInputFile(QProcess::nullDevice());
    // A group of its own, so that ending it ends what it started.
    p.setChildProcessModifier([] { ::setpgid(0, 0); });
    p.start();
    // No waiting: a start that failed shows in the next poll.
    runs_.push_back(std::move(run));
    return troubles;
}

std::optional<AlarmProgramTrouble> AlarmProgram::outcome(const QProcess &p) {
    // The order matters: a process that never started has no exit status to judge, and an exit
    // code means something only after a normal exit.
    if (p.error() == QProcess::FailedToStart)
        return AlarmProgramTrouble{AlarmProgramTrouble::NotStarted, p.errorString(), 0};
    if (p.exitStatus() == QProcess::CrashExit)
        return AlarmProgramTrouble{AlarmProgramTrouble::Failed, p.errorString(), 0};
    if (p.exitCode() != 0)
        return AlarmProgramTrouble{AlarmProgramTrouble::Failed, {}, p.exitCode()};
    return std::nullopt;
}

std::vector<AlarmProgramTrouble> AlarmProgram::poll(qint64 tickMs) {
    std::vector<AlarmProgramTrouble> troubles;
    for (auto it = runs_.begin(); it != runs_.end();) {
        QProcess &p = *it->process;
        // A zero wait only looks: it takes in the start and the end
        // without an event loop and never blocks.
        if (p.state() != QProcess::NotRunning)
            p.waitForFinished(0);
        if (p.state() == QProcess::NotRunning) {
            if (const auto trouble = outcome(p))
                troubles.push_back(*trouble);
            it = runs_.erase(it);
            continue;
        }
        // Reached only by a run still going, so one that ended late by itself is judged by its
        // outcome. Started at tick 5000, a run is ended by the first poll at 65000 or later.
        if (tickMs - it->startTickMs >= kLimitMs) {
            end(*it);
            troubles.push_back({AlarmProgramTrouble::TimedOut, {}, 0});
            it = runs_.erase(it);
            continue;
        }
        ++it;
    }
    return troubles;
}

std::vector<AlarmProgramTrouble> AlarmProgram::finish(int graceMs) {
    std::vector<AlarmProgramTrouble> troubles;
    // The runs are waited for in turn, so the graces add up: with 500 ms, eight hanging runs take
    // about four seconds.
    for (Run &run : runs_) {
        QProcess &p = *run.process;
        if (graceMs > 0 && p.state() != QProcess::NotRunning)
            p.waitForFinished(graceMs);
        if (p.state() == QProcess::NotRunning) {
            if (const auto trouble = outcome(p))
                troubles.push_back(*trouble);
        } else {
            end(run);
            troubles.push_back({AlarmProgramTrouble::Stopped, {}, 0});
        }
    }
    runs_.clear();
    return troubles;
}

void AlarmProgram::end(Run &run) {
    QProcess &p = *run.process;
    if (p.state() == QProcess::NotRunning)
        return;
    const qint64 pid = p.processId();
    // A negative pid signals the whole group made in start(). Without the check, a pid of 0 would
    // signal the monitor's own group. The kill below still reaches the child if its group does not
    // exist yet.
    if (pid > 0)
        ::kill(-pid_t(pid), SIGKILL);
    p.kill();
    // Killed, it ends at once; this only collects it.
    p.waitForFinished(1000);
}

} // namespace lx742
