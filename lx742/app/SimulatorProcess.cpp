#include "SimulatorProcess.h"

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

SimulatorProcess::~SimulatorProcess() {
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    if (!process_.waitForFinished(1000))
        process_.kill();
    process_.waitForFinished(1000);
}

QString SimulatorProcess::start(const QString &program, bool showNotes, int timeoutMs) {
    if (showNotes)
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    else
        process_.setStandardErrorFile(QProcess::nullDevice());
    // A signal or a crash ends the program without running the destructor, so
    // the kernel ends the simulator instead: it sends SIGTERM when the thread
    // that started it (the main thread, which lives as long as the program) is
    // gone. If the program died before the request took hold, the simulator
    // has been handed to another parent already and quits at once.
    const pid_t parent = ::getpid();
    process_.setChildProcessModifier([parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)
            ::_exit(1);
    });
    process_.start(program, {});
    if (!process_.waitForStarted(timeoutMs)) {
        error_ = QString("cannot start %1: %2").arg(program, process_.errorString());
        return QString();
    }
    // Its first line is the device path.
    while (!process_.canReadLine()) {
        if (!process_.waitForReadyRead(timeoutMs)) {
            error_ = QString("%1 did not say which device it serves").arg(program);
            return QString();
        }
    }
    return QString::fromLocal8Bit(process_.readLine()).trimmed();
}
