#pragma once

#include <QByteArray>
#include <QString>

// A pseudo-terminal whose slave side stands in for a serial device; the test
// plays the meter on the master side. The master is raw, so bytes pass as they are.
class PseudoTerminal {
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    bool ok() const { return master_ >= 0; }
    const QString &slavePath() const { return slavePath_; }

    void send(const QByteArray &bytes);
    // What the port wrote, collected for at most timeoutMs until count bytes are there.
    QByteArray receive(int count, int timeoutMs);
    // The far end hangs up, as when an adapter is pulled.
    void hangUp();
    // The line settings the port left on the slave side; false when unknown.
    bool lineSettings(struct termios *out) const;

private:
    int master_ = -1;
    QString slavePath_;
};

// Process CPU time in milliseconds, to tell a blocking wait from a spinning one.
double cpuMs();
