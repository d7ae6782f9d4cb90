#pragma once

#include <QProcess>
#include <QString>

// Runs the simulated meter as a program of its own on a pseudo-terminal, so
// that it answers in real time while the meter logic blocks in its waits.
class SimulatorProcess {
public:
    ~SimulatorProcess();
    // Starts the program and returns the device path it serves, or an empty
    // string (with the reason in error()) when it could not be started. Its
    // notes (the host opening and closing the device) reach stderr when
    // showNotes is set.
    QString start(const QString &program, bool showNotes, int timeoutMs = 5000);
    QString error() const { return error_; }

private:
    QProcess process_;
    QString error_;
};
