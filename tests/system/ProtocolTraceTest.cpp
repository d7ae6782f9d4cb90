/*
 * Drives a ProtocolTrace, a port that wraps another one, and compares two results: what reached
 * the inner port and what was logged. Most tests wrap a FakePort, which the trace owns and the
 * test still reaches through a raw pointer; events() reduces the log to lines without time stamps.
 * The last test wraps a real port on a pseudo-terminal, where the notification comes out of the
 * event loop.
 */
#include "system/ProtocolTrace.h"
#include "PseudoTerminal.h"
#include "system/QtSerialPort.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <optional>

using lx742::PortError;
using lx742::ProtocolTrace;
using lx742::SerialPort;

namespace {

// A port whose far end is the test itself.
class FakePort : public SerialPort {
public:
    void setDeviceName(const QString &name) override { name_ = name; }
    QString deviceName() const override { return name_; }
    void open() override {
        // An open may start from a closed port, so only the injected failure counts here. It is
        // thrown before open_ changes, which leaves a failed open closed.
        check(false);
        open_ = true;
    }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    int bytesWaiting() override {
        check();
        return int(input.size());
    }
    QByteArray read(int count) override {
        check();
        // left() gives at most what is there, so a read for more than that returns short, and an
        // empty input returns no bytes.
        const QByteArray taken = input.left(count);
        input.remove(0, taken.size());
        return taken;
    }
    // Answers at once from the present input and ignores the time limit, so a timed-out wait costs
    // the tests no real time.
    bool waitForBytes(int count, int) override {
        check();
        return input.size() >= count;
    }
    void write(const QByteArray &bytes) override {
        check();
        written += bytes;
    }
    void clearInput() override {
        check();
        input.clear();
    }
    void clearOutput() override { check(); }

    // The bytes are in place before the notification, so a handler that reads finds them. There is
    // no check() here: bytes can arrive on a port that was never opened.
    void arrive(const QByteArray &bytes) {
        input += bytes;
        notifyRx();
    }

    QByteArray input, written;
    std::optional<PortError::Kind> failure;

private:
    void check(bool needOpen = true) const {
        // An injected failure wins over the closed state, so a test can choose the kind of error
        // without opening the port first.
        if (failure)
            throw PortError(*failure, "injected");
        if (needOpen && !open_)
            throw PortError(PortError::Kind::NotOpen, "closed");
    }
    QString name_ = "/dev/fake0";
    bool open_ = false;
};

// The log's event lines without their time stamps; checks the stamps on the way.
QStringList events(const QByteArray &log) {
    QStringList out;
    qint64 last = -1;
    // Padding, the stamp in milliseconds, one space, then the event: "   12 TX    41" gives 12 and
    // "TX    41".
    const QRegularExpression line(R"(^ *(\d+) (.*)$)");
    for (const QString &text : QString::fromUtf8(log).split('\n', Qt::SkipEmptyParts)) {
        if (text.startsWith('#'))
            continue;
        const auto m = line.match(text);
        EXPECT_TRUE(m.hasMatch()) << text.toStdString();
        const qint64 ms = m.captured(1).toLongLong();
        // Stamps may repeat within one millisecond but not run backwards; the start value of -1
        // lets a first stamp of 0 pass.
        EXPECT_GE(ms, last);
        last = ms;
        out.append(m.captured(2).trimmed());
    }
    return out;
}

class SystemProtocolTrace : public ::testing::Test {
protected:
    void SetUp() override {
        buffer.open(QIODevice::WriteOnly);
        auto owned = std::make_unique<FakePort>();
        fake = owned.get();
        trace = std::make_unique<ProtocolTrace>(std::move(owned), &buffer);
    }
    // Declared before the trace, so it is destroyed after the trace that was given its address.
    QBuffer buffer;
    FakePort *fake = nullptr;
    std::unique_ptr<ProtocolTrace> trace;
};

TEST_F(SystemProtocolTrace, LogsBytesBothWaysAndPortEvents) {
    EXPECT_TRUE(trace->isLogging());
    EXPECT_TRUE(buffer.data().startsWith("# "));
    trace->setDeviceName("/dev/pts/9");
    trace->open();
    // The length is given because the packet holds zero bytes; without it the array would end
    // after the K.
    const QByteArray packet("\x02K\0\0\0\0\0\x03", 8);
    trace->write(packet);
    fake->input = "0742";
    EXPECT_EQ(trace->bytesWaiting(), 4);
    EXPECT_EQ(trace->read(4), QByteArray("0742"));
    // The read above took all four bytes, so nothing is left and the wait fails.
    EXPECT_FALSE(trace->waitForBytes(8, 100));
    // These two are never read. The log must still show them, marked as cleared, ahead of the
    // CLEAR line.
    fake->input = QByteArray("\xFF\x00", 2);
    trace->clearInput();
    trace->clearOutput();
    trace->close();
    // Closing a closed port adds no second CLOSE line to the expected list below.
    trace->close();

    EXPECT_EQ(fake->written, packet);
    EXPECT_TRUE(fake->input.isEmpty());
    EXPECT_EQ(fake->deviceName(), "/dev/pts/9");
    const QStringList expected = {
        "OPEN  /dev/pts/9",       "TX    02 4B 00 00 00 00 00 03",
        "RX    30 37 34 32",      "WAIT  8 bytes in 100 ms: timed out",
        "RX    FF 00  (cleared)", "CLEAR input",
        "CLEAR output",           "CLOSE /dev/pts/9",
    };
    EXPECT_EQ(events(buffer.data()), expected);
}

TEST_F(SystemProtocolTrace, PortErrorsAreLoggedAndPassedOnUnchanged) {
    struct Case {
        const char *call;
        PortError::Kind kind;
        std::function<void()> run;
        QString logged;
    };
    const Case cases[] = {
        {"open", PortError::Kind::PermissionDenied, [&] { trace->open(); },
         "ERROR PermissionDenied: injected"},
        {"write", PortError::Kind::IoError, [&] { trace->write("A"); }, "ERROR IoError: injected"},
        {"read", PortError::Kind::NotOpen, [&] { trace->read(1); }, "ERROR NotOpen: injected"},
        {"clearInput", PortError::Kind::IoError, [&] { trace->clearInput(); },
         "ERROR IoError: injected"},
    };
    for (const Case &c : cases) {
        // Each case starts with an empty log. The seek goes with it, as the write position would
        // otherwise stay behind the end of the emptied array.
        buffer.buffer().clear();
        buffer.seek(0);
        fake->failure = c.kind;
        try {
            c.run();
            ADD_FAILURE() << c.call << " did not throw";
        } catch (const PortError &e) {
            EXPECT_EQ(e.kind, c.kind) << c.call;
        }
        const QStringList logged = events(buffer.data());
        ASSERT_FALSE(logged.isEmpty()) << c.call;
        EXPECT_EQ(logged.last(), c.logged) << c.call;
        // A call that failed must not also be logged as done.
        EXPECT_FALSE(logged.filter(QRegularExpression("^(OPEN|CLEAR)")).size()) << c.call;
    }
}

TEST_F(SystemProtocolTrace, TheHandlerSetOnTheTraceRunsWhenTheInnerPortNotifies) {
    int calls = 0;
    trace->setRxHandler([&] { ++calls; });
    fake->arrive("a");
    EXPECT_EQ(calls, 1);

    // Detach and restore through the trace, as the link's users do.
    const SerialPort::RxHandler saved = trace->rxHandler();
    // The saved copy must be callable, since it is what gets put back below.
    ASSERT_TRUE(saved);
    trace->setRxHandler(nullptr);
    EXPECT_FALSE(fake->rxHandler()) << "the inner port should notify no one";
    fake->arrive("b");
    EXPECT_EQ(calls, 1);
    trace->setRxHandler(saved);
    EXPECT_TRUE(fake->rxHandler());
    fake->arrive("c");
    EXPECT_EQ(calls, 2);

    // A handler that detaches itself.
    trace->setRxHandler([&] {
        // The handler replaces itself while it is still running. "d" brings the count to 3, and
        // "e" then finds no handler.
        ++calls;
        trace->setRxHandler(nullptr);
    });
    fake->arrive("d");
    fake->arrive("e");
    EXPECT_EQ(calls, 3);
}

TEST(SystemProtocolTraceFile, WritesLineByLineOrStillForwardsWithoutALog) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("trace.log");
    {
        auto owned = std::make_unique<FakePort>();
        FakePort *fake = owned.get();
        ProtocolTrace trace(std::move(owned), path);
        EXPECT_TRUE(trace.isLogging());
        trace.open();
        trace.write("\x41");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // On disk already while the trace is still running.
        EXPECT_EQ(events(file.readAll()), (QStringList{"OPEN  /dev/fake0", "TX    41"}));
        EXPECT_EQ(fake->written, "A");
    }
    auto owned = std::make_unique<FakePort>();
    FakePort *fake = owned.get();
    // The folder does not exist, so the log cannot be created, yet the bytes must still get
    // through.
    ProtocolTrace blind(std::move(owned), dir.filePath("no/such/folder/trace.log"));
    EXPECT_FALSE(blind.isLogging());
    blind.open();
    blind.write("B");
    EXPECT_EQ(fake->written, "B");
}

TEST(SystemProtocolTraceOnPty, TracesTheSystemPortAndPassesItsNotificationOn) {
    PseudoTerminal pty;
    ASSERT_TRUE(pty.ok());
    QBuffer log;
    log.open(QIODevice::WriteOnly);
    ProtocolTrace trace(std::make_unique<lx742::QtSerialPort>(), &log);
    trace.setDeviceName(pty.slavePath());
    trace.open();
    int calls = 0;
    trace.setRxHandler([&] {
        ++calls;
        // Reading here empties the port and also produces the RX line that is looked for at the
        // end.
        trace.read(trace.bytesWaiting());
    });
    // The literal is split because a hex escape takes every hex digit that follows, and A is one.
    trace.write("\x02"
                "A");
    EXPECT_EQ(pty.receive(2, 300), QByteArray("\x02"
                                              "A"));
    pty.send("\x02\x10");
    QElapsedTimer timer;
    timer.start();
    // The notification needs a running event loop, so events are pumped until it comes or 500 ms
    // have passed.
    while (calls == 0 && timer.elapsed() < 500) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    EXPECT_EQ(calls, 1);
    const QStringList logged = events(log.data());
    EXPECT_TRUE(logged.contains("TX    02 41"));
    EXPECT_TRUE(logged.contains("RX    02 10"));
}

} // namespace
