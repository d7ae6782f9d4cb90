#include "SimulatorProcess.h"

SimulatorProcess::~SimulatorProcess() {
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    if (!process_.waitForFinished(1000))
        process_.kill();
    process_.waitForFinished(1000);
}

QString SimulatorProcess::start(const QString &program, int timeoutMs) {
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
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
