#include "system/QtSerialPort.h"
#include "PseudoTerminal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <termios.h>
#include <thread>

using lx742::PortError;
using lx742::QtSerialPort;

namespace {

// Runs the event loop until pred holds or timeoutMs pass.
bool pumpUntil(const std::function<bool()> &pred, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!pred() && timer.elapsed() < timeoutMs) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    return pred();
}

// Runs a real event loop for ms, at full speed, as the program's would.
void runEventLoop(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Waits for bytes with plain sleeps only: no event loop, no port wait.
int waitingAfterSleeps(QtSerialPort &port, int count) {
    QElapsedTimer timer;
    timer.start();
    int n = port.bytesWaiting();
    while (n < count && timer.elapsed() < 500) {
        QThread::msleep(5);
        n = port.bytesWaiting();
    }
    return n;
}

PortError::Kind kindOf(const std::function<void()> &call) {
    try {
        call();
    } catch (const PortError &e) {
        return e.kind;
    }
    ADD_FAILURE() << "no PortError";
    return PortError::Kind::OpenFailed;
}

class SystemQtSerialPort : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.ok());
        port.setDeviceName(pty.slavePath());
        ASSERT_NO_THROW(port.open());
        // Whatever the open itself stirred up is not the test's business.
        pumpUntil([] { return false; }, 5);
    }
    PseudoTerminal pty;
    QtSerialPort port;
};

TEST_F(SystemQtSerialPort, OpensWithTheMeterLineSettings) {
    EXPECT_TRUE(port.isOpen());
    EXPECT_EQ(port.deviceName(), pty.slavePath());
    termios tio{};
    ASSERT_TRUE(pty.lineSettings(&tio));
    EXPECT_EQ(cfgetispeed(&tio), speed_t(B9600));
    EXPECT_EQ(cfgetospeed(&tio), speed_t(B9600));
    EXPECT_EQ(tio.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), tcflag_t(0));
    EXPECT_EQ(tio.c_iflag & (IXON | IXOFF), tcflag_t(0));
    // Opening an open port changes nothing.
    EXPECT_NO_THROW(port.open());
    EXPECT_TRUE(port.isOpen());
}

TEST_F(SystemQtSerialPort, ReceivedBytesAreCountedAndReadWithoutTheEventLoop) {
    pty.send("\x02hello\x03");
    EXPECT_EQ(waitingAfterSleeps(port, 7), 7);
    EXPECT_EQ(port.read(3), QByteArray("\x02he"));
    EXPECT_EQ(port.bytesWaiting(), 4);
    EXPECT_EQ(port.read(10), QByteArray("llo\x03"));
    EXPECT_EQ(port.read(10), QByteArray());
    // read() pulls in by itself too.
    pty.send("xy");
    QThread::msleep(30);
    EXPECT_EQ(port.read(1), QByteArray("x"));
}

TEST_F(SystemQtSerialPort, WaitForBytesBlocksUntilTheBytesComeOrTheTimeout) {
    std::thread meter([this] {
        QThread::msleep(40);
        pty.send("0742");
    });
    QElapsedTimer timer;
    timer.start();
    const double cpuBefore = cpuMs();
    const bool arrived = port.waitForBytes(4, 1000);
    const qint64 took = timer.elapsed();
    const double cpu = cpuMs() - cpuBefore;
    meter.join();
    EXPECT_TRUE(arrived);
    EXPECT_GE(took, 30);
    EXPECT_LT(took, 800);
    EXPECT_LT(cpu, 20.0) << "the wait spins";
    EXPECT_EQ(port.read(4), QByteArray("0742"));

    struct Case {
        QByteArray sent;
        int wanted;
    };
    for (const Case &c : {Case{"", 1}, Case{"ab", 4}}) {
        pty.send(c.sent);
        timer.restart();
        EXPECT_FALSE(port.waitForBytes(c.wanted, 50)) << c.wanted;
        EXPECT_GE(timer.elapsed(), 45);
        EXPECT_LT(timer.elapsed(), 400);
        EXPECT_EQ(port.read(10), c.sent);
    }
    // Bytes already there satisfy a zero wait.
    pty.send("z");
    QThread::msleep(30);
    EXPECT_TRUE(port.waitForBytes(1, 0));
}

TEST_F(SystemQtSerialPort, WrittenBytesReachTheDeviceBeforeWriteReturns) {
    const QByteArray packet("\x02K\0\0\0\0\0\x03", 8);
    port.write(packet);
    // No event loop from here on: only write() itself can have moved them.
    EXPECT_EQ(pty.receive(8, 300), packet);
    const QByteArray block(300, '\xA5');
    port.write(block);
    EXPECT_EQ(pty.receive(300, 300), block);
}

TEST_F(SystemQtSerialPort, ReceiveHandlerRunsOnceFromTheEventLoopOnly) {
    int calls = 0;
    int waitingInHandler = -1;
    port.setRxHandler([&] {
        ++calls;
        waitingInHandler = port.bytesWaiting();
    });

    pty.send("ab");
    EXPECT_EQ(waitingAfterSleeps(port, 2), 2);
    pty.send("cd");
    EXPECT_TRUE(port.waitForBytes(4, 500));
    EXPECT_EQ(calls, 0) << "the handler ran inside a port call";

    EXPECT_TRUE(pumpUntil([&] { return calls > 0; }, 500));
    pumpUntil([] { return false; }, 20);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(waitingInHandler, 4);

    // Arrivals the event loop sees by itself notify too.
    port.read(4);
    pty.send("e");
    EXPECT_TRUE(pumpUntil([&] { return calls == 2; }, 500));

    // Nothing to tell when the bytes were taken before the notification ran.
    port.read(1);
    pty.send("f");
    EXPECT_EQ(waitingAfterSleeps(port, 1), 1);
    port.read(1);
    pumpUntil([] { return false; }, 20);
    EXPECT_EQ(calls, 2);

    // A port error inside the handler is a silent abort, not a crash.
    port.setRxHandler([&] {
        ++calls;
        port.close();
        port.read(1);
    });
    pty.send("g");
    EXPECT_TRUE(pumpUntil([&] { return calls == 3; }, 500));
    EXPECT_FALSE(port.isOpen());
}

TEST_F(SystemQtSerialPort, ClearInputDropsBufferedAndQueuedBytes) {
    pty.send("ab");
    EXPECT_EQ(waitingAfterSleeps(port, 2), 2);
    pty.send("cd"); // still in the system's queue
    QThread::msleep(30);
    port.clearInput();
    EXPECT_EQ(port.bytesWaiting(), 0);
    pty.send("ef");
    EXPECT_TRUE(port.waitForBytes(2, 500));
    EXPECT_EQ(port.read(10), QByteArray("ef"));
    EXPECT_NO_THROW(port.clearOutput());
}

TEST_F(SystemQtSerialPort, EveryCallOnAClosedPortThrowsNotOpen) {
    const std::vector<std::pair<const char *, std::function<void()>>> calls = {
        {"bytesWaiting", [&] { port.bytesWaiting(); }},
        {"read", [&] { port.read(1); }},
        {"waitForBytes", [&] { port.waitForBytes(1, 10); }},
        {"write", [&] { port.write("x"); }},
        {"clearInput", [&] { port.clearInput(); }},
        {"clearOutput", [&] { port.clearOutput(); }},
    };
    port.close();
    EXPECT_NO_THROW(port.close());
    EXPECT_FALSE(port.isOpen());
    for (const auto &[name, call] : calls)
        EXPECT_EQ(kindOf(call), PortError::Kind::NotOpen) << name;

    QtSerialPort never;
    never.setDeviceName(pty.slavePath());
    EXPECT_EQ(kindOf([&] { never.write("x"); }), PortError::Kind::NotOpen);
}

TEST_F(SystemQtSerialPort, OpenFailuresTellTheirKind) {
    QtSerialPort missing;
    missing.setDeviceName("/dev/lx742-no-such-port");
    EXPECT_EQ(kindOf([&] { missing.open(); }), PortError::Kind::OpenFailed);
    EXPECT_FALSE(missing.isOpen());

    // The fixture's port holds the device, as another program would: that is
    // a busy port, not one the user lacks the rights for, and it says so.
    QtSerialPort second;
    second.setDeviceName(pty.slavePath());
    EXPECT_EQ(kindOf([&] { second.open(); }), PortError::Kind::InUse);
    EXPECT_FALSE(second.isOpen());
    try {
        second.open();
    } catch (const PortError &e) {
        EXPECT_EQ(e.what(),
                  ("cannot open " + pty.slavePath() + ": the port is in use by another program")
                      .toStdString());
    }
    EXPECT_EQ(pty.receive(1, 50), QByteArray()) << "the second port wrote to the line";

    port.close();
    EXPECT_NO_THROW(second.open());
    EXPECT_TRUE(second.isOpen());

    // Opened through a link (a by-id name), the device is as much taken.
    QTemporaryDir byId;
    const QString link = byId.filePath("usb-Maker_Adapter-if00-port0");
    ASSERT_TRUE(QFile::link(pty.slavePath(), link));
    second.close();
    QtSerialPort linked;
    linked.setDeviceName(link);
    ASSERT_NO_THROW(linked.open());
    EXPECT_EQ(linked.deviceName(), link);
    EXPECT_EQ(kindOf([&] { second.open(); }), PortError::Kind::InUse);
}

TEST_F(SystemQtSerialPort, HangUpClosesThePortWithoutAnErrorStorm) {
    int calls = 0;
    port.setRxHandler([&] { ++calls; });
    pty.hangUp();
    const double cpuBefore = cpuMs();
    runEventLoop(150);
    EXPECT_LT(cpuMs() - cpuBefore, 60.0) << "the event loop spins on a dead line";
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(kindOf([&] { port.bytesWaiting(); }), PortError::Kind::NotOpen);
}

TEST_F(SystemQtSerialPort, InputDrainedBeforeTheNotifierRunsIsNoHangUp) {
    // The event loop sees the device readable, but an earlier event of the
    // same pass takes the bytes; the port then reads nothing and Qt reports
    // that as a read error.
    for (int round = 0; round < 20 && port.isOpen(); ++round) {
        QTimer::singleShot(0, [&] { port.read(port.bytesWaiting()); });
        pty.send("abc");
        QThread::msleep(2);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(port.isOpen());
}

TEST(SystemQtSerialPortHangUp, DuringABlockingCallThrowsIoErrorAndCloses) {
    const std::vector<std::pair<const char *, std::function<void(QtSerialPort &)>>> calls = {
        {"bytesWaiting", [](QtSerialPort &p) { p.bytesWaiting(); }},
        {"read", [](QtSerialPort &p) { p.read(4); }},
        {"waitForBytes", [](QtSerialPort &p) { p.waitForBytes(4, 1000); }},
        {"write", [](QtSerialPort &p) { p.write("\x02K\0\0\0\0\0\x03"); }},
    };
    for (const auto &[name, call] : calls) {
        PseudoTerminal pty;
        ASSERT_TRUE(pty.ok());
        QtSerialPort port;
        port.setDeviceName(pty.slavePath());
        port.open();
        pty.hangUp();
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(kindOf([&] { call(port); }), PortError::Kind::IoError) << name;
        EXPECT_LT(timer.elapsed(), 500) << name;
        EXPECT_FALSE(port.isOpen()) << name;
    }
}

} // namespace
