#pragma once

#include "LinkContext.h"

#include <QByteArray>
#include <functional>

namespace lx742 {

// What an exchange borrows the port for. Each use pauses the link in its own
// way; PortGuard knows how.
enum class PortUse {
    // A key or command with the link echo check. Waits for a running watchdog
    // tick and frame receiver while processing events; gives the link back at once.
    LinkCommand,
    // The Identify that the first good frame sets off, from inside the frame
    // receiver: waits for the tick while processing events, not for the receiver.
    Identification,
    // Long exchanges: they claim the port (LinkState::PortOwned) for their
    // whole length, wait for a running tick without events (3 s at most) and
    // give the link back after a wait of their own.
    Download, // the memory download with its retries and the header repair
    Recall,   // the read of the header with the stored readings
    // The setup window's actions: each takes the port from the take-over to
    // the resume packet that gives it back.
    Setup,
    // The calibration dialog: the watchdog rests while it is open; the frame
    // receiver stays attached, as the meter keeps its stream going.
    Calibration,
};

// The one owner of the port while an exchange talks to the meter outside the
// display stream. Pausing the link stops the watchdog and detaches the frame
// receiver; every exit (results, early returns, port errors, cancel) gives
// the link back: the receiver is attached again, the use's restore wait
// passes, the watchdog starts, and a claim of the port ends.
class PortGuard {
public:
    // Runs the windows' events during the long waits of an exchange.
    using KeepAlive = std::function<void()>;

    // How long a running tick or receiver may hold up a long exchange.
    static constexpr int kBusyLimitMs = 3000;
    // The quiet wait after clearing the input, before the drain.
    static constexpr int kSettleMs = 300;
    static constexpr int kDrainStepMs = 500;
    // A meter that never stops talking is given up on after this.
    static constexpr int kDrainLimitMs = 6000;
    // The longest stretch of a wait without the keep-alive.
    static constexpr int kKeepAliveSliceMs = 100;

    // Whether the use claims the port for the guard's whole life.
    static bool claimsPort(PortUse use);
    // The wait between attaching the receiver again and restarting the watchdog.
    static int restoreWaitMs(PortUse use);

    // A long use claims the port now and pauses the link at engage(), so that
    // its windows can come up first; the short ones pause the link at once.
    PortGuard(LinkContext &link, PortUse use);
    ~PortGuard();
    PortGuard(const PortGuard &) = delete;
    PortGuard &operator=(const PortGuard &) = delete;

    // Pauses the link. Idempotent: a retry pauses a paused link without harm.
    void engage();
    bool engaged() const { return engaged_; }
    // Gives the receiver back before the guard ends; the watchdog waits for the end.
    void reattach();
    // The setup's actions leave the meter in command mode: on every exit,
    // once the receiver is back and pauseMs have passed, packet (the resume
    // packet that restarts the stream the watchdog looks for) is written
    // when the port is open.
    void endWith(const QByteArray &packet, int pauseMs);
    // The exchange opened a port the link had closed: it is closed again at
    // the end, after the end packet, so that the meter does not stay in
    // command mode whoever holds the port next.
    void closeAtEnd();

    // Waits ms without processing events; with a keep-alive, runs it at
    // least every kKeepAliveSliceMs.
    void wait(int ms, const KeepAlive &keepAlive = {});
    // Clears the input and waits kSettleMs.
    void settle(const KeepAlive &keepAlive = {});
    // Reads and drops what the meter still sends, kDrainStepMs at a time,
    // until a look finds the line quiet or more than kDrainLimitMs have
    // passed since sinceMs.
    void drain(qint64 sinceMs, const KeepAlive &keepAlive = {});

private:
    void waitForBusy(const bool &flag);
    void restore();

    LinkContext &link_;
    PortUse use_;
    SerialPort::RxHandler saved_;
    bool engaged_ = false;
    bool reattached_ = false;
    QByteArray endPacket_;
    int endPauseMs_ = 0;
    bool closeAtEnd_ = false;
};

} // namespace lx742
