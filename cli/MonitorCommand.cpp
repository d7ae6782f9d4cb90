// The monitor command: every reading of the meter into day files, for days
// on end, whatever the meter and its cable do meanwhile.
#include "CommandSupport.h"
#include "Commands.h"
#include "MeterConnection.h"

#include "monitor/DayFileWriter.h"
#include "monitor/FolderLock.h"

#include <QDir>
#include <QFileInfo>

namespace lx742::cli {

namespace {

// How often the loop looks for frames; they come twice a second.
constexpr int kPollMs = 20;
// How long to wait before looking for an absent meter again.
constexpr int kRetryMs = 5000;
// Used when --sync is left out; a given value must be a whole number of at least 1.
constexpr int kDefaultSyncSeconds = 10;

// The meter on its port, found again whenever it is lost, and each change
// said in one line.
class MonitorLoop {
public:
    // The environment and the writer are kept by reference, so both must outlive the loop.
    MonitorLoop(Environment &env, const QString &port, DayFileWriter &writer, const QString &dir)
        : env_(env), platform_(*env.platform), port_(port), writer_(writer), dir_(dir) {}

    void run() {
        while (!env_.interrupted()) {
            try {
                step();
            } catch (const PortError &) {
                // The port failed under the connection: start afresh on the same path.
                dropConnection();
            }
            // Runs on every pass, outside the try block, so the writer is polled even while the
            // meter is away or just after the port failed.
            writer_.poll(platform_.tickMs());
            platform_.sleepMs(kPollMs);
        }
        // Reached once the user interrupts, so the writer is told of the end before the loop
        // returns.
        writer_.finish(platform_.now(), platform_.tickMs());
    }

private:
    void step() {
        // A new search starts only when there is no connection and the waiting time is over. The
        // link is watched on the same pass if the search succeeds.
        if (!connection_ && platform_.tickMs() >= nextTryMs_)
            connect();
        if (connection_)
            watchLink();
        platform_.processEvents();
    }

    void connect() {
        // Held locally until the meter answers. After a failed open it is destroyed on return,
        // which closes the link, and connection_ stays empty so that step tries again.
        auto connection = std::make_unique<MeterConnection>(env_);
        const QString problem = connection->open(port_);
        if (!problem.isEmpty()) {
            // Counted from the end of the failed search, so the pause is a full five seconds
            // however long the search took.
            nextTryMs_ = platform_.tickMs() + kRetryMs;
            // An absence is announced once, not at each retry; saidAbsent_ is cleared when the
            // meter is found.
            if (!saidAbsent_)
                line(env_.out, QString("%1; looking for it again every %2 s")
                                   .arg(problem)
                                   .arg(kRetryMs / 1000));
            saidAbsent_ = true;
            writer_.noteMeterAway();
            return;
        }
        connection_ = std::move(connection);
        // Set only after the meter was found, so frames read during the search are not kept. It
        // captures this, and dropConnection takes it away again.
        connection_->session().decoder().setFrameSampler(
            [this](const DecodedFrame &frame, const QDateTime &arrival) {
                keep(frame, arrival);
            });
        // Set here so that watchLink does not announce the same arrival a second time.
        connected_ = true;
        saidAbsent_ = false;
        line(env_.out, QString(foundOnce_ ? "the meter is back on %1" : "the meter is on %1")
                           .arg(port_));
        foundOnce_ = true;
    }

    void watchLink() {
        // Follows a link that goes and comes back while the session stays open. Only a change is
        // reported; the connection object is kept, and connect is not called for it.
        const bool connected = connection_->session().link().MeterConnected;
        if (connected == connected_)
            return;
        connected_ = connected;
        if (connected) {
            line(env_.out, QString("the meter is back on %1").arg(port_));
        } else {
            line(env_.out, QString("the meter went away from %1; looking for it").arg(port_));
            writer_.noteMeterAway();
        }
    }

    void dropConnection() {
        if (connection_) {
            // The sampler goes first, so that nothing arriving while the link closes can reach
            // keep.
            connection_->session().decoder().setFrameSampler({});
            connection_.reset();
        }
        // A PortError can also come out of connect, when no meter was counted as connected; then
        // there is no departure to announce.
        if (connected_)
            line(env_.out, QString("the meter went away from %1; looking for it").arg(port_));
        connected_ = false;
        // The line above already told of the loss, so the failed searches that follow stay silent.
        saidAbsent_ = true;
        writer_.noteMeterAway();
        nextTryMs_ = platform_.tickMs() + kRetryMs;
    }

    void keep(const DecodedFrame &frame, const QDateTime &arrival) {
        const bool kept = writer_.addReading(frame, arrival, platform_.tickMs());
        // Said once per failure, not once per reading.
        if (!kept && !writeFailed_)
            line(env_.err, QString("cannot write the day file in %1: %2")
                               .arg(dir_, saveErrorText(writer_.error())));
        else if (kept && writeFailed_)
            line(env_.err, QString("the day file in %1 is written again").arg(dir_));
        // Remembers the last outcome so that only changes are reported: if readings 5 to 7 fail,
        // one error comes at 5 and one recovery line at 8.
        writeFailed_ = !kept;
    }

    Environment &env_;
    Platform &platform_;
    QString port_;
    DayFileWriter &writer_;
    QString dir_;
    std::unique_ptr<MeterConnection> connection_;
    // Zero lets the first pass search at once.
    qint64 nextTryMs_ = 0;
    bool connected_ = false;
    bool foundOnce_ = false;
    bool saidAbsent_ = false;
    bool writeFailed_ = false;
};

} // namespace

int runMonitor(const QStringList &args, Environment &env) {
    Arguments a;
    if (!parse(args, {"--port", "--dir", "--sync"}, {}, a) || !a.positional.isEmpty() ||
        !a.options.count("--port") || !a.options.count("--dir"))
        return usageError(env, "monitor");
    int syncSeconds = kDefaultSyncSeconds;
    if (a.options.count("--sync")) {
        bool ok = false;
        syncSeconds = a.options["--sync"].toInt(&ok);
        if (!ok || syncSeconds < 1)
            return usageError(env, "monitor");
    }
    const QString dir = a.options["--dir"];
    // Creates missing parent folders too; a folder that already exists is accepted.
    if (!QDir().mkpath(dir) || !QFileInfo(dir).isWritable())
        return failure(env, QString("cannot write to the folder %1").arg(dir));
    // Taken before the writer is made and declared before it, so the lock is released only after
    // the writer is gone.
    FolderLock lock(dir);
    if (!lock.tryLock())
        return failure(env, QString("another monitor is writing to %1").arg(dir));
    DayFileWriter writer(dir, syncSeconds);
    // The loop is a temporary: its connection is closed at the end of this statement, while the
    // writer and the lock still exist.
    MonitorLoop(env, a.options["--port"], writer, dir).run();
    return Done;
}

} // namespace lx742::cli
