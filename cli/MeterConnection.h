#pragma once

#include "CliEnvironment.h"
#include "session/MeterSession.h"
#include "session/MeterStart.h"

#include <QString>
#include <memory>

namespace lx742::cli {

// The meter behind a port, found as the window finds it at start. The port
// is closed again when the connection goes, as it was found.
class MeterConnection {
public:
    explicit MeterConnection(Environment &env) : env_(env) {}
    ~MeterConnection();
    MeterConnection(const MeterConnection &) = delete;
    MeterConnection &operator=(const MeterConnection &) = delete;

    // Empty when the meter answered; otherwise the line that says why not.
    QString open(const QString &path);
    // The same for the data logger's commands (transfers of its memory, its
    // clock and interval): the display frames of about a second are read
    // first, so that the session knows whether the meter is recording.
    QString openForTransfer(const QString &path);
    MeterSession &session() { return *session_; }
    // The line that says why the meter was not found; empty when it was.
    static QString problemText(const MeterStart &started, const QString &path);
    // The line that says why the session refused a command; empty when it did not.
    QString refusalText(Refusal refusal) const;

private:
    static constexpr int kSettleMs = 1200;
    Environment &env_;
    QString path_;
    std::unique_ptr<MeterSession> session_;
};

} // namespace lx742::cli
