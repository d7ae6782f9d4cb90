#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class QProcess;

namespace lx742 {

// How a run of the user's alarm program went, when it did not go well.
struct AlarmProgramTrouble {
    enum Kind {
        NotStarted, // missing, not executable: detail says why
        TimedOut,   // ran longer than kLimitMs and was ended
        Failed,     // ended with a status other than 0, or by a signal
        TooMany,    // kMaxRunning runs were still going: not run
        Stopped,    // still running when the monitor stopped, and ended
    };
    Kind kind = NotStarted;
    QString detail;
    int exitStatus = 0;
};

// Runs the user's program on each alarm with the figures as its arguments,
// straight, without a shell. The monitor never waits for it: runs are looked
// at on each poll, and one that runs longer than a minute on the tick count
// is ended with its whole process group (a script's children too). Its
// output goes where the monitor's goes; it reads nothing.
class AlarmProgram {
public:
    static constexpr qint64 kLimitMs = 60000;
    static constexpr int kMaxRunning = 8;

    explicit AlarmProgram(QString program);
    ~AlarmProgram();
    AlarmProgram(const AlarmProgram &) = delete;
    AlarmProgram &operator=(const AlarmProgram &) = delete;

    // Starts a run; trouble only when it could not be started at all.
    std::vector<AlarmProgramTrouble> start(const QStringList &arguments, qint64 tickMs);
    // Looks at the runs: those that ended are let go, those past the limit ended.
    std::vector<AlarmProgramTrouble> poll(qint64 tickMs);
    // The monitor stops: each run gets up to graceMs (real time) to end
    // on its own, then it is ended.
    std::vector<AlarmProgramTrouble> finish(int graceMs);

    int running() const { return int(runs_.size()); }

private:
    struct Run {
        std::unique_ptr<QProcess> process;
        qint64 startTickMs;
    };
    static void end(Run &run);
    static std::optional<AlarmProgramTrouble> outcome(const QProcess &process);

    QString program_;
    std::vector<Run> runs_;
};

} // namespace lx742
