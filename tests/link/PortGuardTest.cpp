/*
 * Checks the guard that takes the port away from the frame receiver and the watchdog for the
 * length of an exchange. Constructing it claims the port for long uses, engage() waits for busy
 * handlers as the use requires and then detaches the receiver and stops the watchdog, and its
 * destructor puts both back and releases the claim. drain() and settle() quiet the line while it
 * is engaged. The tests run on virtual time, so waits are measured exactly, and hooks on event
 * processing and sleeping end a simulated busy handler and reveal which kind of wait was used.
 */
#include "link/PortGuard.h"
#include "LinkFixture.h"
#include "session/MeterSessionParts.h"

#include <algorithm>

using namespace lx742;
using namespace lx742::test;

namespace {

const PortUse kUses[] = {PortUse::LinkCommand, PortUse::Identification, PortUse::Download,
                         PortUse::Recall};

const char *name(PortUse use) {
    // There is no default label, so compilers that warn about unhandled enumerators can point out
    // a PortUse added later.
    switch (use) {
    case PortUse::LinkCommand:
        return "link command";
    case PortUse::Identification:
        return "identification";
    case PortUse::Download:
        return "download";
    case PortUse::Recall:
        return "recall";
    case PortUse::Setup:
        return "setup";
    case PortUse::Calibration:
        return "calibration";
    }
    return "?";
}

class PortGuardTest : public LinkFixture {
protected:
    PortGuardTest() {
        // Replaces the fixture's view as the session's observer, so that owner.owned records the
        // claims and releases of the port in order.
        session->setObserver(&owner);
        owner.state = &session->link();
        connectMeter();
        // connectMeter() leaves the watchdog stopped; it has to run beforehand for the tests to
        // see engage() stop it.
        parts(*session).mainTimer().start();
    }
    LinkContext &link() { return parts(*session).context(); }
    // What must hold once a guard is gone, whatever its use and however its scope was left.
    void expectLinkBack() {
        EXPECT_TRUE(bool(port->rxHandler()));
        EXPECT_TRUE(parts(*session).mainTimer().isActive());
        EXPECT_FALSE(session->link().PortOwned);
    }
    // Frames every stepMs over [fromMs, toMs).
    void stream(qint64 fromMs, qint64 toMs, int stepMs = 500) {
        for (qint64 t = fromMs; t < toMs; t += stepMs)
            device.schedule(t, FrameBuilder().bytes());
    }

    OwnerObserver owner;
};

TEST_F(PortGuardTest, LinkComesBackOnEveryExitAndOnlyLongUsesClaimThePort) {
    const struct {
        PortUse use;
        bool claims;
        int restoreWaitMs;
    } uses[] = {{PortUse::LinkCommand, false, 0},
                {PortUse::Identification, false, 0},
                {PortUse::Download, true, 100},
                {PortUse::Recall, true, 500},
                {PortUse::Setup, true, 0}};
    // NeverEngaged leaves the scope between construction and engage(). The claim is already made
    // by then, so the destructor has to release it all the same.
    enum class Exit { Normal, PortError, Cancel, NeverEngaged };
    for (const auto &u : uses) {
        for (Exit exit : {Exit::Normal, Exit::PortError, Exit::Cancel, Exit::NeverEngaged}) {
            SCOPED_TRACE(testing::Message() << name(u.use) << " exit " << int(exit));
            EXPECT_EQ(PortGuard::claimsPort(u.use), u.claims);
            owner.owned.clear();
            qint64 restoreStart = 0;
            // The guard lives inside the lambda, so it is destroyed on return or while the
            // PortError unwinds, and the checks below see the link after the restore.
            const auto exchange = [&] {
                PortGuard guard(link(), u.use);
                EXPECT_EQ(session->link().PortOwned, u.claims);
                if (exit == Exit::NeverEngaged) {
                    restoreStart = platform.tickMs();
                    return;
                }
                guard.engage();
                EXPECT_FALSE(bool(port->rxHandler()));
                EXPECT_FALSE(parts(*session).mainTimer().isActive());
                // Taken as the last step before the scope ends, so the time measured later is the
                // destructor's alone.
                restoreStart = platform.tickMs();
                if (exit == Exit::PortError)
                    throw PortError(PortError::Kind::IoError, "unplugged");
                if (exit == Exit::Cancel)
                    return; // the user stopped the exchange
            };
            try {
                exchange();
            } catch (const PortError &) {
                EXPECT_EQ(exit, Exit::PortError);
            }
            expectLinkBack();
            // A long use reports exactly one claim and one release; a short one reports nothing.
            EXPECT_EQ(owner.owned, u.claims ? (QList<bool>{true, false}) : (QList<bool>{}));
            const qint64 restored = platform.tickMs() - restoreStart;
            // The wait before the link returns depends on the use and applies to all four exits,
            // even if the guard never engaged.
            EXPECT_GE(restored, u.restoreWaitMs);
            EXPECT_LE(restored, u.restoreWaitMs + 2);
            // The receiver put back is the frame receiver: frames are framed again.
            const quint64 framed = session->link().FramesFramed;
            device.schedule(platform.tickMs() + 5, FrameBuilder().bytes());
            platform.advance(50);
            EXPECT_GT(session->link().FramesFramed, framed);
        }
    }
}

TEST_F(PortGuardTest, WaitsForABusyTickOrReceiverAsItsUseRequires) {
    // WithEvents lets pending events run while waiting, WithoutEvents only sleeps, and None does
    // not look at the flag.
    enum Wait { None, WithEvents, WithoutEvents };
    const struct {
        PortUse use;
        bool tick; // else the receiver is busy
        Wait wait;
    } cases[] = {
        {PortUse::LinkCommand, true, WithEvents},
        {PortUse::LinkCommand, false, WithEvents},
        {PortUse::Identification, true, WithEvents},
        // Identification runs inside the receiver: waiting for it would never end.
        {PortUse::Identification, false, None},
        {PortUse::Download, true, WithoutEvents},
        {PortUse::Download, false, None},
        {PortUse::Recall, true, WithoutEvents},
        {PortUse::Recall, false, WithoutEvents},
        {PortUse::Setup, true, WithoutEvents},
        {PortUse::Setup, false, WithoutEvents},
        // A modal dialog: its events start nothing else.
        {PortUse::Calibration, true, WithEvents},
        {PortUse::Calibration, false, WithEvents},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << name(c.use) << (c.tick ? " tick" : " receiver"));
        bool &flag = c.tick ? session->link().TickBusy : session->link().RxBusy;
        flag = true;
        const qint64 start = platform.tickMs();
        int rounds = 0;
        bool watchdogRanThroughTheTick = false;
        const auto clear = [&] {
            // Notes whether the watchdog is still active at the moment the tick ends: engage()
            // must wait first and stop the timer afterwards.
            if (flag && c.tick)
                watchdogRanThroughTheTick = parts(*session).mainTimer().isActive();
            flag = false;
        };
        // The busy flag can be released in two ways: by the third round of events or after 1000 ms
        // of sleep. A wait that runs events therefore ends within a few milliseconds with 3
        // rounds, and one that only sleeps ends after about a second with 0.
        platform.onProcessEvents = [&] {
            if (++rounds == 3)
                clear();
        };
        platform.afterSleep = [&] {
            if (platform.tickMs() - start >= 1000)
                clear();
        };
        {
            PortGuard guard(link(), c.use);
            guard.engage();
            // Both hooks refer to locals of this pass, so they are removed before the guard's own
            // restore wait can call them.
            platform.onProcessEvents = nullptr;
            platform.afterSleep = nullptr;
            const qint64 waited = platform.tickMs() - start;
            // Where no wait is expected, nothing released the flag and it is still set after
            // engage().
            EXPECT_EQ(flag, c.wait == None);
            EXPECT_EQ(rounds, c.wait == WithEvents ? 3 : 0);
            if (c.wait == WithoutEvents) {
                EXPECT_NEAR(double(waited), 1000.0, 15.0);
            } else {
                EXPECT_LT(waited, 15);
            }
            if (c.tick) {
                EXPECT_TRUE(watchdogRanThroughTheTick);
            }
            EXPECT_FALSE(parts(*session).mainTimer().isActive());
        }
        // The cases without a wait leave the flag set; it must not carry over into the next one.
        flag = false;
        expectLinkBack();
    }
}

TEST_F(PortGuardTest, LongUsesGiveUpOnATickThatNeverEndsAfterThreeSeconds) {
    for (PortUse use : {PortUse::Download, PortUse::Recall}) {
        SCOPED_TRACE(name(use));
        // Nothing in this test releases the flag during engage(), so only the guard's own limit
        // can end the wait.
        session->link().TickBusy = true;
        int rounds = 0;
        platform.onProcessEvents = [&] { ++rounds; };
        const qint64 start = platform.tickMs();
        {
            PortGuard guard(link(), use);
            guard.engage();
            const qint64 waited = platform.tickMs() - start;
            EXPECT_GE(waited, PortGuard::kBusyLimitMs);
            EXPECT_LE(waited, PortGuard::kBusyLimitMs + 15);
            EXPECT_EQ(rounds, 0);
            // After giving up, the guard takes the port anyway instead of failing.
            EXPECT_FALSE(bool(port->rxHandler()));
        }
        platform.onProcessEvents = nullptr;
        session->link().TickBusy = false;
    }
}

TEST_F(PortGuardTest, DrainEndsWhenTheLineIsQuietOrAtItsLimit) {
    // In the first case the last frame starts 2450 ms into the drain, which ends about half a
    // second of silence later. On a line that never goes quiet the limit of about 6 s applies. It
    // counts from the time passed in, so a start 1000 ms in the past leaves only about 5 s.
    const struct {
        const char *name;
        qint64 streamEndsMs; // after the drain began
        int sinceMsAgo;      // how long before the drain its time counts
        bool keepAlive;
        int drainMs; // about
    } cases[] = {
        {"stream ends", 2500, 0, false, 3006},
        {"never quiet", 60000, 0, false, 6012},
        {"never quiet, responsive", 60000, 0, true, 6012},
        {"never quiet, counted from earlier", 60000, 1000, true, 5010},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PortGuard guard(link(), PortUse::Recall);
        guard.engage();
        // The stream begins 100 ms before the drain, so bytes are already waiting when it starts;
        // the added 100 keeps streamEndsMs relative to the start of the drain.
        stream(platform.tickMs(), platform.tickMs() + 100 + c.streamEndsMs, 50);
        platform.sleepMs(100);
        const qint64 start = platform.tickMs();
        // Seeded with the start time, so the delay before the first keep-alive call is checked
        // like the gaps between later ones. A size above 1 then means that the callback really
        // ran.
        std::vector<qint64> alive{start};
        const PortGuard::KeepAlive keepAlive = [&] { alive.push_back(platform.tickMs()); };
        guard.drain(start - c.sinceMsAgo, c.keepAlive ? keepAlive : PortGuard::KeepAlive());
        EXPECT_NEAR(double(platform.tickMs() - start), c.drainMs, 30.0);
        EXPECT_EQ(alive.size() > 1, c.keepAlive);
        for (std::size_t i = 1; i < alive.size(); ++i)
            EXPECT_LE(alive[i] - alive[i - 1], PortGuard::kKeepAliveSliceMs + 1) << i;
        // The receiver stays off until the guard ends: nothing framed meanwhile.
        EXPECT_FALSE(bool(port->rxHandler()));
        // Lets the rest of a 60 s stream play out while the receiver is still off, then discards
        // it, so no frame spills into the next case.
        platform.advance(60000);
        port->clearInput();
    }
}

TEST_F(PortGuardTest, SettleClearsTheInputAndWaits) {
    PortGuard guard(link(), PortUse::Recall);
    guard.engage();
    device.schedule(platform.tickMs() + 1, QByteArray(30, 'x'));
    platform.sleepMs(100);
    // Makes sure there is something to clear; otherwise the final check for an empty input would
    // prove nothing.
    ASSERT_EQ(port->bytesWaiting(), 30);
    const qint64 start = platform.tickMs();
    guard.settle();
    EXPECT_GT(platform.tickMs() - start, PortGuard::kSettleMs);
    EXPECT_EQ(port->bytesWaiting(), 0);
}

} // namespace
