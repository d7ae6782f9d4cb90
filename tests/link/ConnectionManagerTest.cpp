#include "LinkFixture.h"
#include "session/MeterSessionParts.h"

using namespace lx742;
using namespace lx742::test;

namespace {

class ConnectionManagerTest : public LinkFixture {
protected:
    // Makes a device answer Identify with reply.
    static void answerIdentify(ScriptedDevice &d, const QByteArray &reply) {
        d.onReceive = [&d, reply](const QByteArray &b, qint64 at) {
            if (b == packet(Cmd::Identify))
                d.reply(reply, at + 5);
        };
    }
    // Frames every 500 ms over [fromMs, toMs).
    static void stream(ScriptedDevice &d, qint64 fromMs, qint64 toMs) {
        for (qint64 t = fromMs; t < toMs; t += 500)
            d.schedule(t, FrameBuilder().bytes());
    }
};

TEST_F(ConnectionManagerTest, SearchFindsTheMeterOnTheSecondPort) {
    ScriptedDevice &meter = addDevice("/dev/ttyB");
    answerIdentify(meter, "L742");
    session->setPorts({"/dev/ttyA", "/dev/ttyB"});
    const auto result = session->startLink();
    EXPECT_TRUE(result.found);
    EXPECT_EQ(session->link().CurrentPortIndex, 1);
    EXPECT_EQ(device.countReceived(packet(Cmd::Identify)), 1); // asked, no answer
    EXPECT_EQ(view.searched, (QStringList{"/dev/ttyA", "/dev/ttyB"}));
    EXPECT_EQ(session->link().status, LinkStatus::Connected);
    EXPECT_EQ(session->link().portInUse(), "/dev/ttyB");
    EXPECT_EQ(view.streamStarts, 1);
    // Reopened with the stream resumed and the watchdog running.
    EXPECT_TRUE(port->isOpen());
    EXPECT_EQ(meter.log.last().bytes, packet(Cmd::ResumeStream));
    EXPECT_TRUE(parts(*session).mainTimer().isActive());
    EXPECT_TRUE(bool(port->rxHandler()));
    // Two ports at 0.8 s each, then 0.6 s to reopen.
    EXPECT_NEAR(double(platform.tickMs()), 2200.0, 20.0);
}

TEST_F(ConnectionManagerTest, SearchDropsPortsThatFailToOpenAndSkipsOtherDevices) {
    port->addDevice("/dev/ttyBusy", nullptr);
    port->failOpen(PortError::Kind::OpenFailed, "/dev/ttyBusy");
    answerIdentify(addDevice("/dev/ttyOther"), "ABCD");
    answerIdentify(addDevice("/dev/ttyMeter"), "742!");
    session->setPorts({"/dev/ttyBusy", "/dev/ttyOther", "/dev/ttyMeter"});
    session->link().lastConnectedPort = 0;
    EXPECT_TRUE(session->startLink().found);
    EXPECT_EQ(session->link().ports, (QStringList{"/dev/ttyOther", "/dev/ttyMeter"}));
    EXPECT_EQ(session->link().CurrentPortIndex, 1);
    EXPECT_EQ(port->deviceName(), "/dev/ttyMeter");
}

TEST_F(ConnectionManagerTest, NoMeterFallsBackToTheLastConnectedPort) {
    ScriptedDevice &second = addDevice("/dev/ttyB");
    session->setPorts({"/dev/ttyA", "/dev/ttyB"});
    session->link().lastConnectedPort = 1;
    EXPECT_FALSE(session->startLink().found);
    EXPECT_EQ(session->link().CurrentPortIndex, 1);
    EXPECT_EQ(session->link().selectedPort, 1);
    EXPECT_EQ(session->link().status, LinkStatus::Off);
    EXPECT_EQ(session->link().portInUse(), "/dev/ttyB");
    EXPECT_TRUE(port->isOpen());
    // Not connected: every watchdog tick probes.
    platform.advance(3000);
    EXPECT_GE(second.countReceived(packet(Cmd::LinkProbe)), 2);
}

TEST_F(ConnectionManagerTest, RememberedPortBeyondTodaysListGivesWayToTheFirstPort) {
    ScriptedDevice &second = addDevice("/dev/ttyB");
    session->setPorts({"/dev/ttyA", "/dev/ttyB"});
    session->link().lastConnectedPort = 4; // an adapter unplugged since the last run
    EXPECT_FALSE(session->startLink().found);
    EXPECT_EQ(session->link().CurrentPortIndex, 0);
    EXPECT_EQ(session->link().selectedPort, 0);
    EXPECT_EQ(port->deviceName(), "/dev/ttyA");
    EXPECT_TRUE(port->isOpen());
    platform.advance(3000);
    EXPECT_GE(sent(Cmd::LinkProbe), 2);
    EXPECT_EQ(second.countReceived(packet(Cmd::LinkProbe)), 0);
}

TEST_F(ConnectionManagerTest, ConnectedMeterIsNeverProbed) {
    answerIdentify(device, "742x");
    stream(device, 2000, 8000);
    ASSERT_TRUE(session->startLink().found);
    platform.advance(5000);
    EXPECT_TRUE(session->link().MeterConnected);
    EXPECT_EQ(sent(Cmd::LinkProbe), 0);
}

TEST_F(ConnectionManagerTest, NoPortsAtAllMeansNoOpenAndNoProbe) {
    session->setPorts({});
    EXPECT_FALSE(session->startLink().found);
    EXPECT_EQ(session->link().CurrentPortIndex, -1);
    EXPECT_EQ(session->link().status, LinkStatus::Off);
    EXPECT_TRUE(session->link().permissionDenied.isEmpty());
    EXPECT_FALSE(port->isOpen());
    EXPECT_TRUE(parts(*session).mainTimer().isActive());
    platform.advance(5000);
    EXPECT_TRUE(device.log.isEmpty());
}

TEST_F(ConnectionManagerTest, PermissionProblemIsNamedWhenNoPortCouldBeOpened) {
    port->failOpen(PortError::Kind::PermissionDenied, "/dev/ttyA");
    EXPECT_FALSE(session->startLink().found);
    EXPECT_TRUE(session->link().ports.isEmpty());
    EXPECT_EQ(session->link().permissionDenied, QStringList{"/dev/ttyA"});
}

TEST_F(ConnectionManagerTest, LinkIsLostAfterThreeSilentTicksAndComesBackWithTheFirstFrame) {
    answerIdentify(device, "742x");
    stream(device, 2000, 6000);
    ASSERT_TRUE(session->startLink().found);
    platform.advance(4000);
    EXPECT_TRUE(session->link().MeterConnected);
    EXPECT_EQ(session->link().status, LinkStatus::Connected);

    // Unplugged: the stream stops at 6 s.
    platform.advanceUntil([&] { return session->link().status == LinkStatus::Lost; }, 5000);
    EXPECT_EQ(session->link().status, LinkStatus::Lost);
    EXPECT_NEAR(double(platform.tickMs()), 6000 + 3000, 1100.0);
    EXPECT_FALSE(session->link().MeterConnected);
    EXPECT_TRUE(session->link().RxBuffer.isEmpty());
    const int probes = sent(Cmd::LinkProbe);
    platform.advance(2000);
    EXPECT_GE(sent(Cmd::LinkProbe), probes + 2);

    // Plugged back in.
    const int identifies = sent(Cmd::Identify);
    stream(device, platform.tickMs() + 100, platform.tickMs() + 4000);
    platform.advance(3000);
    EXPECT_TRUE(session->link().MeterConnected);
    EXPECT_EQ(sent(Cmd::Identify), identifies + 1);
    EXPECT_EQ(session->link().status, LinkStatus::Connected);
}

TEST_F(ConnectionManagerTest, UnpluggedAdapterIsReopenedOnceASecondAndTheMeterFoundAgain) {
    answerIdentify(device, "742x");
    stream(device, 2000, 5000);
    ASSERT_TRUE(session->startLink().found);
    platform.advance(2500);
    ASSERT_TRUE(session->link().MeterConnected);

    // The adapter is pulled: the port closes by itself and cannot be opened.
    port->unplugDevice("/dev/ttyA");
    EXPECT_FALSE(port->isOpen());
    platform.advanceUntil([&] { return session->link().status == LinkStatus::Lost; }, 5000);
    const int triesBefore = port->openAttempts();
    platform.advance(5000);
    EXPECT_FALSE(port->isOpen());
    EXPECT_EQ(session->link().status, LinkStatus::Lost);
    // Tried quietly about once a second, never more often.
    const int tries = port->openAttempts() - triesBefore;
    EXPECT_GE(tries, 4);
    EXPECT_LE(tries, 5);
    // A tick held up by a blocking wait is followed by a short one: that one
    // must not try again within the second.
    const int lastTry = port->openAttempts();
    platform.advanceUntil([&] { return port->openAttempts() > lastTry; }, 1100);
    const int afterTry = port->openAttempts();
    platform.advance(999);
    platform.sleepMs(301);
    platform.processEvents(); // 1.3 s after the last try
    EXPECT_EQ(port->openAttempts(), afterTry + 1);
    EXPECT_EQ(parts(*session).mainTimer().interval(), 700);
    platform.advance(700);
    EXPECT_EQ(port->openAttempts(), afterTry + 1);

    // Plugged back in: reopened, probed, identified on the first frame.
    port->addDevice("/dev/ttyA", &device);
    const int identifies = sent(Cmd::Identify);
    device.onReceive = [this](const QByteArray &b, qint64 at) {
        if (b == packet(Cmd::LinkProbe))
            stream(device, at + 50, at + 4000);
    };
    platform.advance(4000);
    EXPECT_TRUE(port->isOpen());
    EXPECT_GE(sent(Cmd::LinkProbe), 1);
    EXPECT_TRUE(session->link().MeterConnected);
    EXPECT_EQ(sent(Cmd::Identify), identifies + 1);
    EXPECT_EQ(session->link().status, LinkStatus::Connected);
}

TEST_F(ConnectionManagerTest, PortClosedOnPurposeIsNotReopened) {
    answerIdentify(device, "742x");
    ASSERT_TRUE(session->startLink().found);
    session->closeLink();
    const int opens = port->openCount();
    parts(*session).mainTimer().start(); // even a watchdog that still ran would leave it closed
    platform.advance(5000);
    EXPECT_EQ(port->openCount(), opens);
    EXPECT_FALSE(port->isOpen());
}

TEST_F(ConnectionManagerTest, RefreshedPortListKeepsThePortInUseSelected) {
    addDevice("/dev/ttyB");
    session->setPorts({"/dev/ttyA", "/dev/ttyB"});
    session->link().lastConnectedPort = 1;
    session->startLink();
    ASSERT_EQ(port->deviceName(), "/dev/ttyB");

    // A new adapter comes first in the system's list.
    session->refreshPorts({"/dev/ttyUSB0", "/dev/ttyA", "/dev/ttyB"});
    EXPECT_EQ(session->link().ports, (QStringList{"/dev/ttyUSB0", "/dev/ttyA", "/dev/ttyB"}));
    EXPECT_EQ(session->link().selectedPort, 2);
    EXPECT_EQ(session->link().CurrentPortIndex, 2);

    // The port in use is away for now: it stays in the box, still selected.
    session->refreshPorts({"/dev/ttyUSB0"});
    EXPECT_EQ(session->link().ports, (QStringList{"/dev/ttyUSB0", "/dev/ttyB"}));
    EXPECT_EQ(session->link().selectedPort, 1);
    EXPECT_EQ(session->link().CurrentPortIndex, 1);

    // Picking the new adapter uses it, and it is remembered.
    session->changePort(0);
    EXPECT_EQ(port->deviceName(), "/dev/ttyUSB0");
    EXPECT_EQ(session->link().lastConnectedPort, 0);
}

TEST_F(ConnectionManagerTest, WatchdogIntervalSettlesAtOneSecondAndNeverBelowHalf) {
    session->setPorts({});
    session->startLink();
    Timer &timer = parts(*session).mainTimer();
    EXPECT_EQ(timer.interval(), 100);
    platform.advance(100); // first tick: only remembers the time
    EXPECT_EQ(timer.interval(), 100);
    platform.advance(100); // 0.1 s after the first: 900 ms too early
    EXPECT_EQ(timer.interval(), 1000);
    platform.advance(1000);
    EXPECT_EQ(timer.interval(), 1000);

    // A tick held up by a blocking wait comes 1.3 s after the previous one.
    platform.advance(900);
    platform.sleepMs(400);
    platform.processEvents();
    EXPECT_EQ(timer.interval(), 700);
    // Then 2 s late: the trim stops at 500 ms.
    platform.advance(600);
    platform.sleepMs(1400);
    platform.processEvents();
    EXPECT_EQ(timer.interval(), 500);
    EXPECT_FALSE(session->link().TickBusy);
}

TEST_F(ConnectionManagerTest, PickingAnotherPortReopensAndTheLinkIsLostWithoutAMeterThere) {
    answerIdentify(device, "742x");
    stream(device, 2000, 20000);
    addDevice("/dev/ttyB");
    session->setPorts({"/dev/ttyA", "/dev/ttyB"});
    ASSERT_TRUE(session->startLink().found);
    platform.advance(3000);
    session->changePort(1);
    EXPECT_EQ(port->deviceName(), "/dev/ttyB");
    EXPECT_TRUE(port->isOpen());
    EXPECT_EQ(session->link().CurrentPortIndex, 1);
    EXPECT_EQ(session->link().lastConnectedPort, 1);
    EXPECT_TRUE(session->link().MeterConnected);
    platform.advance(3500);
    EXPECT_FALSE(session->link().MeterConnected);
    EXPECT_EQ(session->link().portText(), "/dev/ttyB");
    EXPECT_EQ(session->link().status, LinkStatus::Lost);
}

TEST_F(ConnectionManagerTest, PickingAnotherPortWaitsForARunningWatchdogTick) {
    addDevice("/dev/ttyB");
    session->setPorts({"/dev/ttyA", "/dev/ttyB"});
    port->open();
    // A tick further up the stack holds the port until the event loop lets it end.
    session->link().TickBusy = true;
    int rounds = 0;
    bool portKeptDuringTick = true;
    platform.onProcessEvents = [&] {
        portKeptDuringTick &= port->isOpen() && port->deviceName() == "/dev/ttyA";
        if (++rounds == 3)
            session->link().TickBusy = false;
    };
    session->changePort(1);
    EXPECT_EQ(rounds, 3);
    EXPECT_TRUE(portKeptDuringTick);
    EXPECT_EQ(port->deviceName(), "/dev/ttyB");
    EXPECT_TRUE(port->isOpen());
}

} // namespace
