/*
 * Keeps a meter session going in a polling loop and passes its frames to the day files and the
 * observers. Monitor::run prepares and locks the folder, then hands a DayFileWriter to a Loop,
 * whose passes connect or watch the link, pump events, poll the writer, tick the observers and
 * sleep. Frames enter through the sampler set in connect and end up in keep. Loop writes its
 * counts and the meter's state into the Monitor's status_, which status() copies out. A failed or
 * moved session goes through dropSession, which schedules the next connect.
 */
#include "Monitor.h"

#include "DayFileWriter.h"
#include "FolderLock.h"
#include "link/AdapterFinder.h"

#include <QDir>
#include <QFileInfo>

namespace lx742 {

// One run: the meter on its port, found again whenever it is lost.
class Monitor::Loop {
public:
    Loop(Monitor &monitor, DayFileWriter &writer)
        : m_(monitor), platform_(monitor.platform_), writer_(writer) {
        writer_.setGapListener([this](const MonitorGap &gap) {
            ++m_.status_.gaps;
            m_.status_.gapMs += gap.lengthMs;
            tell([&](MonitorObserver &o) { o.gapKept(gap); });
        });
        writer_.setWriteListener([this](SaveError error) {
            if (error == SaveError::None)
                tell([&](MonitorObserver &o) { o.writeResumed(); });
            else
                tell([&](MonitorObserver &o) { o.writeFailed(error); });
        });
    }

    void run(const std::function<bool()> &stop) {
        while (!stop()) {
            try {
                step();
            } catch (const PortError &) {
                // The port failed under the session: start afresh on the same path.
                dropSession();
            }
            writer_.poll(platform_.tickMs());
            const qint64 tick = platform_.tickMs();
            const QDateTime now = platform_.now();
            tell([&](MonitorObserver &o) { o.tick(tick, now); });
            platform_.sleepMs(kPollMs);
        }
        // Closing the session first takes its sampler away, so no frame can reach keep after
        // finish. Passing false leaves out the loss report and the retry timer.
        dropSession(false);
        if (const int unwritten = writer_.finish(platform_.now(), platform_.tickMs()))
            tell([&](MonitorObserver &o) { o.readingsUnwritten(unwritten); });
    }

private:
    template <class F> void tell(F &&f) {
        for (MonitorObserver *o : m_.observers_)
            f(*o);
    }

    void step() {
        if (!session_ && platform_.tickMs() >= nextTryMs_)
            connect();
        // Tested again rather than as an else, because connect leaves session_ empty when the
        // meter is not found.
        if (session_)
            watchLink();
        platform_.processEvents();
    }

    // The path to look for the meter on: the given one, unless the adapter
    // the meter was found on is back under another device name.
    QString pathToTry() {
        const QString given = m_.settings_.port;
        const QString moved = adapterNow();
        return moved.isEmpty() || samePlace(moved, given) ? given : moved;
    }

    // The device name of the meter's adapter now; empty while it is away or
    // when it cannot be told apart from other adapters.
    QString adapterNow() {
        if (!m_.finder_ || identity_.isEmpty())
            return {};
        return m_.finder_->locate(identity_);
    }

    // A by-id link and the device it points to are one place.
    static bool samePlace(const QString &a, const QString &b) {
        // canonicalFilePath is empty for a path that does not exist, such as a device link that
        // has gone, so the path itself is compared then.
        const auto canonical = [](const QString &path) {
            const QString c = QFileInfo(path).canonicalFilePath();
            return c.isEmpty() ? path : c;
        };
        return a == b || canonical(a) == canonical(b);
    }

    void connect() {
        const QString path = pathToTry();
        MeterStart started = MeterStart::start(platform_, m_.openPort_(path), path);
        m_.status_.port = path;
        if (started.outcome != MeterStart::Outcome::Found) {
            if (started.session)
                started.session->closeLink();
            nextTryMs_ = platform_.tickMs() + kRetryMs;
            // dropSession sets saidAbsent_ too, so a meter already reported lost is not reported
            // absent as well on the retries.
            if (!saidAbsent_)
                tell([&](MonitorObserver &o) { o.meterAbsent(path, started, kRetryMs); });
            saidAbsent_ = true;
            writer_.noteMeterAway();
            return;
        }
        session_ = std::move(started.session);
        sessionPath_ = path;
        // An empty identity leaves the earlier one in place, so one failed lookup does not end the
        // search for the adapter.
        if (m_.finder_)
            if (const QString identity = m_.finder_->identify(path); !identity.isEmpty())
                identity_ = identity;
        session_->decoder().setFrameSampler(
            [this](const DecodedFrame &frame, const QDateTime &arrival) { keep(frame, arrival); });
        connected_ = true;
        saidAbsent_ = false;
        m_.status_.meterPresent = true;
        tell([&](MonitorObserver &o) { o.meterFound(path, foundOnce_); });
        foundOnce_ = true;
    }

    void watchLink() {
        const bool connected = session_->link().MeterConnected;
        // Both flags must be false: the pass that first sees the link down reports the loss, and
        // only later passes look for the adapter under another name. followAdapter may drop the
        // session, hence the null test after it.
        if (!connected && !connected_)
            followAdapter();
        if (!session_ || connected == connected_)
            return;
        connected_ = connected;
        m_.status_.meterPresent = connected;
        if (connected) {
            tell([&](MonitorObserver &o) { o.meterFound(m_.status_.port, true); });
        } else {
            tell([&](MonitorObserver &o) { o.meterLost(m_.status_.port); });
            writer_.noteMeterAway();
        }
    }

    // The session keeps trying its own device name; an adapter back under
    // another one is taken up there at once.
    void followAdapter() {
        const qint64 now = platform_.tickMs();
        if (now < nextLocateMs_)
            return;
        nextLocateMs_ = now + kRetryMs;
        const QString moved = adapterNow();
        if (moved.isEmpty() || samePlace(moved, sessionPath_))
            return;
        dropSession();
        // Must come after dropSession, which puts the next try kRetryMs ahead; this way the next
        // step connects without waiting. connected_ is already false here, so the loss is not told
        // twice.
        nextTryMs_ = now;
    }

    void dropSession(bool lookAgain = true) {
        if (session_) {
            // The sampler captures this Loop; taking it off before closeLink keeps any frame
            // decoded during the close out of the day file.
            session_->decoder().setFrameSampler({});
            session_->closeLink();
            session_.reset();
        }
        if (!lookAgain)
            return;
        if (connected_)
            tell([&](MonitorObserver &o) { o.meterLost(m_.status_.port); });
        connected_ = false;
        m_.status_.meterPresent = false;
        saidAbsent_ = true;
        writer_.noteMeterAway();
        nextTryMs_ = platform_.tickMs() + kRetryMs;
    }

    void keep(const DecodedFrame &frame, const QDateTime &arrival) {
        KeptReading reading;
        reading.frame = frame;
        reading.arrival = arrival;
        reading.tickMs = platform_.tickMs();
        // Recalled wins over held when a frame carries both flags, and either one leaves the level
        // empty. A live frame with number 653 gives 65.3 dB.
        reading.kind = frame.read   ? KeptReading::Kind::Recalled
                       : frame.hold ? KeptReading::Kind::Held
                                    : KeptReading::Kind::Live;
        if (reading.kind == KeptReading::Kind::Live && !frame.over && !frame.under)
            reading.level = frame.number / 10.0;
        // Not kept only when the disk has been full too long: a gap tells.
        if (writer_.addReading(frame, arrival, reading.tickMs))
            ++m_.status_.readingsKept;
        m_.status_.last = reading;
        tell([&](MonitorObserver &o) { o.readingKept(reading); });
    }

    Monitor &m_;
    Platform &platform_;
    DayFileWriter &writer_;
    std::unique_ptr<MeterSession> session_;
    QString sessionPath_;
    QString identity_; // of the adapter the meter was last found on
    qint64 nextTryMs_ = 0;
    qint64 nextLocateMs_ = 0;
    bool connected_ = false;
    bool foundOnce_ = false;
    bool saidAbsent_ = false;
};

Monitor::Monitor(Platform &platform, PortFactory openPort, MonitorSettings settings)
    : platform_(platform), openPort_(std::move(openPort)), settings_(std::move(settings)) {
    status_.port = settings_.port;
}

Monitor::~Monitor() = default;

void Monitor::addObserver(MonitorObserver *observer) {
    observers_.push_back(observer);
}

Monitor::Outcome Monitor::run(const std::function<bool()> &stop) {
    const QString &folder = settings_.folder;
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isWritable())
        return Outcome::FolderNotWritable;
    FolderLock lock(folder);
    if (!lock.tryLock())
        return Outcome::FolderLocked;
    // Reset only once the lock is held, so a refused run leaves the status of the run before
    // untouched.
    status_ = MonitorStatus{};
    status_.since = platform_.now();
    status_.port = settings_.port;
    // Declared after the lock and so destroyed before it: the folder stays locked until the writer
    // is gone.
    DayFileWriter writer(folder, settings_.syncSeconds);
    Loop(*this, writer).run(stop);
    return Outcome::Stopped;
}

} // namespace lx742
