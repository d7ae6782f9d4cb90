#include "ProgramEnvironment.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The child of `parent` whose command name is `name`, or 0.
pid_t childNamed(qint64 parent, const QByteArray &name) {
    const QStringList entries = QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool isPid = false;
        const pid_t pid = entry.toInt(&isPid);
        if (!isPid)
            continue;
        QFile stat("/proc/" + entry + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue; // gone meanwhile
        // "pid (name) state ppid ...": the name may hold spaces and parentheses.
        const QByteArray line = stat.readAll();
        const int open = line.indexOf('('), close = line.lastIndexOf(')');
        if (open < 0 || close < open)
            continue;
        const QList<QByteArray> rest = line.mid(close + 2).split(' ');
        if (line.mid(open + 1, close - open - 1) == name && rest.size() > 1 &&
            rest[1].toLongLong() == parent)
            return pid;
    }
    return 0;
}

// Holds a process by a pidfd, so that its id cannot be reused under the test,
// and ends it if the test leaves it running.
struct Watched {
    pid_t pid = 0;
    int fd = -1;
    ~Watched() {
        if (fd < 0)
            return;
        if (!exited(0))
            ::kill(pid, SIGKILL);
        ::close(fd);
        // Reaped here when this process adopted it; otherwise not ours to reap.
        ::waitpid(pid, nullptr, 0);
    }
    bool exited(int timeoutMs) const {
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, timeoutMs) == 1;
    }
};

// How the program ends, by signal: killed outright, asked to end, Ctrl-C, a crash.
class SimulatorLifetime : public ::testing::TestWithParam<int> {};

TEST_P(SimulatorLifetime, TheSimulatorEndsWithTheProgram) {
    // The simulator, orphaned, comes to this process instead of to init: no
    // zombie is left behind when the container's init does not reap.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess program;
    program.setProcessEnvironment(programEnvironment(home.path(), true));
    program.setChildProcessModifier([] {
        const rlimit noCore{0, 0}; // the crash case writes no core file
        ::setrlimit(RLIMIT_CORE, &noCore);
    });
    // --verbose lets the simulator's note that the host opened its device through.
    program.start(LX742_PROGRAM, {"--simulate", "--verbose"});
    ASSERT_TRUE(program.waitForStarted(5000));

    // Killed while the simulator is still starting, the program would take it
    // along through the broken pipe of its first line; the case that matters
    // is a program at work, holding the simulator's device open.
    program.setReadChannel(QProcess::StandardError);
    QByteArray said;
    const QDeadlineTimer startDeadline(10000);
    while (!said.contains("lx742-meter-sim: host opened")) {
        ASSERT_FALSE(startDeadline.hasExpired())
            << "the program never opened the simulator: " << said.constData();
        ASSERT_NE(program.state(), QProcess::NotRunning) << said.constData();
        program.waitForReadyRead(int(startDeadline.remainingTime()));
        said += program.readAllStandardError();
    }
    Watched simulator;
    simulator.pid = childNamed(program.processId(), "lx742-meter-sim");
    ASSERT_NE(simulator.pid, 0) << "no simulator beside the program";
    simulator.fd = int(::syscall(SYS_pidfd_open, simulator.pid, 0));
    ASSERT_GE(simulator.fd, 0) << "pidfd_open";

    ::kill(pid_t(program.processId()), GetParam());
    ASSERT_TRUE(program.waitForFinished(5000));
    EXPECT_EQ(program.exitStatus(), QProcess::CrashExit);
    EXPECT_TRUE(simulator.exited(5000)) << "the simulator outlived the program";
}

INSTANTIATE_TEST_SUITE_P(Signals, SimulatorLifetime,
                         ::testing::Values(SIGKILL, SIGTERM, SIGINT, SIGSEGV),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return std::string(sigabbrev_np(info.param));
                         });

} // namespace
