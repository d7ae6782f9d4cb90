/*
 * Runs the setup actions (clock, interval, information, memory test, erase) against a simulated
 * meter on a simulated port. An action takes the port from the link, puts the meter in command
 * mode, does its exchanges, sends the resume packet and hands the port back. The fixture tests
 * therefore look at three things: what the meter heard, what its memory holds, and
 * linkGivenBack(), which has to hold after failures too. Two tests without the fixture cover the
 * parsing of the interval and of the logger header.
 */
#include "SetupFixture.h"

#include "service/SetupPackets.h"
#include "session/MeterSessionParts.h"

#include <functional>

using namespace lx742;
using namespace lx742::test;

namespace {

TEST_F(SetupFixture, ClockIsSetToTheComputersTimeInBcd) {
    platform.computerClock = QDateTime(QDate(2031, 3, 5), QTime(14, 7, 9));
    CommandPacket sent;
    ASSERT_TRUE(setup().AdjustClock(&sent));

    // Two decimal digits to a byte: 2031 goes out as 0x31, 14:07:09 as 0x14, 0x07, 0x09.
    EXPECT_EQ(sent.toBytes(), bytes({0x02, 0x31, 0x03, 0x05, 0x14, 0x07, 0x09, 0x03}));
    const std::optional<CommandPacket> data = heardAfter(SetupPacket::setClock());
    ASSERT_TRUE(data);
    EXPECT_EQ(data->toBytes(), sent.toBytes());
    // The meter took the time and runs on from it.
    EXPECT_EQ(meter.clockAt(platform.tickMs()).date(), QDate(2031, 3, 5));
    EXPECT_TRUE(linkGivenBack());
    // Command mode came first; the resume packet went out last.
    const std::vector<CommandPacket> heard = heardFrom(0);
    const auto commandMode = std::find(heard.begin(), heard.end(), SetupPacket::commandMode());
    const auto setClock = std::find(heard.begin(), heard.end(), SetupPacket::setClock());
    // A command mode packet that was never heard would be end() and fail here; the next line rules
    // out the same for the clock packet, without which this comparison would mean little.
    EXPECT_LT(commandMode, setClock);
    EXPECT_NE(setClock, heard.end());
    EXPECT_EQ(heard.back(), SetupPacket::resume());
    EXPECT_TRUE(meter.streaming());
    // The view hears of the port being taken and given back once each, in this order.
    EXPECT_EQ(view.owned, (QList<bool>{true, false}));
}

TEST(RecordingIntervalTest, InputFromTheTwoFields) {
    struct Case {
        const char *minutes, *seconds;
        bool valid;
        int minutesBcd, secondsBcd;
    };
    // Two minutes are written as 01:60; 02:00 is refused, and so are zero, 00:61, an empty field
    // and a field with a letter. Single digits are accepted. The digits are kept as BCD, so 60
    // seconds become 0x60 and not 0x3C.
    const Case cases[] = {
        {"00", "00", false, 0, 0},      {"02", "00", false, 0, 0},      {"01", "60", true, 0x01, 0x60},
        {"59", "59", false, 0, 0},      {"00", "01", true, 0x00, 0x01}, {"00", "61", false, 0, 0},
        {"1", "7", true, 0x01, 0x07},   {"", "02", false, 0, 0},        {"0x", "02", false, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.minutes) + ":" + c.seconds);
        const std::optional<RecordingInterval> iv = RecordingInterval::parse(c.minutes, c.seconds);
        ASSERT_EQ(bool(iv), c.valid);
        if (iv) {
            EXPECT_EQ(iv->minutesBcd, c.minutesBcd);
            EXPECT_EQ(iv->secondsBcd, c.secondsBcd);
        }
    }
}

TEST_F(SetupFixture, IntervalIsSentAndTheMeterRestarts) {
    const int reboots = meter.rebootCount();
    ASSERT_TRUE(setup().AdjustInterval(*RecordingInterval::parse("01", "60")));
    EXPECT_EQ(meter.memory().intervalMinutesBcd(), 0x01);
    EXPECT_EQ(meter.memory().intervalSecondsBcd(), 0x60);
    // The restart is looked for only after the simulated meter has had time to act on what it was
    // sent.
    settle();
    EXPECT_EQ(meter.rebootCount(), reboots + 1);
    EXPECT_TRUE(linkGivenBack());
}

TEST(LoggerHeaderTest, FreeReadingsFromTheEndAddress) {
    struct Case {
        int b11, b12, b13;
        int freeReadings;
    };
    // Two bytes make one reading, and the last logger address is 64255: (64255 - 4096) / 2 is
    // 30079, rounded down. In the last case bytes 12 and 13 are 0, so a parser that ignored byte
    // 11 would report 32127 free readings instead of none.
    const Case cases[] = {
        {0x00, 0x10, 0x00, 30079}, // end 4096
        {0x00, 0xFA, 0xFF, 0},     // end 64255: full
        {0x00, 0xFB, 0x00, 0},     // above the logger: never negative
        {0x01, 0x00, 0x00, 0},
    };
    for (const Case &c : cases) {
        QByteArray block(65, 0);
        block[9] = 0x01;
        block[10] = 0x02;
        // Values from 0x80 up may be negative as a char, so the parser has to read them as
        // unsigned: 0xFA and 0xFF must give 64255.
        block[11] = char(c.b11);
        block[12] = char(c.b12);
        block[13] = char(c.b13);
        block[14] = 0x01;
        block[15] = 0x30;
        const LoggerHeader h = LoggerHeader::fromBlock(block);
        EXPECT_EQ(h.freeReadings, c.freeReadings) << c.b11 << " " << c.b12 << " " << c.b13;
        // Bytes 9 and 10, high byte first: 0x0102 is 258.
        EXPECT_EQ(h.dataSets, 258);
        EXPECT_EQ(h.intervalMinutesBcd, 0x01);
        EXPECT_EQ(h.intervalSecondsBcd, 0x30);
    }
}

TEST_F(SetupFixture, InformationWithTheFreeMemory) {
    recordUpTo(0x1000);
    meter.setFirmwareVersion(123);
    meter.setClock(QDateTime(QDate(2024, 3, 15), QTime(10, 30, 5)), platform.tickMs());
    const MeterInformation info = setup().ReadInformation();

    ASSERT_TRUE(info.version);
    EXPECT_EQ(*info.version, 123);
    ASSERT_TRUE(info.clock);
    // The clock comes as BCD bytes: year at index 0, month at 2, day at 3, hour at 4 and minute at
    // 5. Index 1 is left unchecked.
    EXPECT_EQ((*info.clock)[0], 0x24);
    EXPECT_EQ((*info.clock)[2], 0x03);
    EXPECT_EQ((*info.clock)[3], 0x15);
    EXPECT_EQ((*info.clock)[4], 0x10);
    EXPECT_EQ((*info.clock)[5], 0x30);
    ASSERT_TRUE(info.header);
    EXPECT_EQ(info.header->dataSets, 3);
    EXPECT_EQ(info.header->endAddress, 4096);
    EXPECT_EQ(info.header->freeReadings, 30079);
    EXPECT_EQ(info.header->intervalSecondsBcd, 0x05);
    ASSERT_TRUE(info.memoryTest);
    EXPECT_EQ(info.memoryTest->outcome, MemoryTestResult::Outcome::Passed);
    EXPECT_EQ(info.memoryTest->tested, 8);
    // One log entry for each address tested.
    EXPECT_EQ(report.logged.size(), 8u);
    EXPECT_EQ(report.last.memoryTest, info.memoryTest);
    // The header transfer was stopped, and the meter streams again.
    settle();
    EXPECT_FALSE(meter.transferActive());
    EXPECT_TRUE(linkGivenBack());
    EXPECT_TRUE(meter.streaming());
}

TEST_F(SetupFixture, MemoryTestFailingOnItsThirdWrite) {
    // The third test address is 0xAF00, after 0x8F00 and 0x9F00. The test stops at the first bad
    // read-back, so there are three log entries and not eight.
    meter.faults().badWriteReadBackIn = 3;
    const MeterInformation info = setup().ReadInformation();
    ASSERT_TRUE(info.memoryTest);
    EXPECT_EQ(info.memoryTest->outcome, MemoryTestResult::Outcome::Failed);
    ASSERT_EQ(report.logged.size(), 3u);
    // A log entry is the eight bytes of the write packet followed by the byte read back, which has
    // to equal the 0x96 written.
    EXPECT_EQ(report.logged[1].at(8), char(0x96));
    EXPECT_NE(report.logged[2].at(8), char(0x96));
    EXPECT_EQ(report.logged[2].left(8), SetupPacket::memoryWrite(0xAF, 0x96).toBytes());
    EXPECT_TRUE(linkGivenBack());
}

// Recorded addresses are left out and the result says how many of the eight
// were tested; a header whose end address lies past the memory tests none.
TEST_F(SetupFixture, MemoryTestLeavesRecordedDataAsItWasAndCountsWhatItTested) {
    using Outcome = MemoryTestResult::Outcome;
    struct Case {
        const char *name;
        int end;                     // recorded up to here
        int headerByte, headerValue; // then a header byte spoilt (-1: none)
        Outcome outcome;
        int tested;
        int leftOut; // the first test addresses, from 0x8F00 on
    };
    // The test addresses are 0x8F00, 0x9F00 and so on to 0xFF00, and the end address itself counts
    // as recorded. An end of 0xB010 leaves out 0x8F00, 0x9F00 and 0xAF00 and tests five; 0x9F00
    // leaves out two, 0x9EFF only one. A full memory ends at 0xFAFF, so 0xFF00 can still be
    // tested.
    const Case cases[] = {
        {"room behind the recordings", 0xB010, -1, 0, Outcome::Passed, 5, 3},
        {"end exactly on a test address", 0x9F00, -1, 0, Outcome::Passed, 6, 2},
        {"end just below a test address", 0x9EFF, -1, 0, Outcome::Passed, 7, 1},
        {"full memory", 0xFAFF, -1, 0, Outcome::Passed, 1, 7},
        {"header byte 11 not 0", 0x2000, 11, 0x01, Outcome::NotTested, 0, 0},
        {"end address past the memory", 0x2000, 12, 0xFB, Outcome::NotTested, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        recordUpTo(c.end);
        if (c.headerByte >= 0)
            meter.memory().write(c.headerByte, std::uint8_t(c.headerValue));
        // Taken after the header byte is spoilt, so the spoilt byte belongs to what must stay
        // unchanged.
        const QByteArray before = meter.memory().image();
        // Adds the two callbacks that tell why an address was not tested; damagedEnd stays -1
        // unless the header was reported as damaged.
        struct : RecordingSetupReport {
            std::vector<int> leftOut;
            int damagedEnd = -1;
            void memoryTestLeftOut(int address) override { leftOut.push_back(address); }
            void memoryTestHeaderDamaged(int end) override { damagedEnd = end; }
        } seen;
        const MeterInformation info =
            SetupExchanges(parts(*session).context(), parts(*session).sender(), &seen)
                .ReadInformation();

        ASSERT_TRUE(info.memoryTest);
        EXPECT_EQ(info.memoryTest->outcome, c.outcome);
        EXPECT_EQ(info.memoryTest->tested, c.tested);
        EXPECT_EQ(int(seen.logged.size()), c.tested);
        std::vector<int> leftOut;
        for (int i = 0; i < c.leftOut; ++i)
            leftOut.push_back(0x8F00 + 0x1000 * i);
        EXPECT_EQ(seen.leftOut, leftOut);
        EXPECT_EQ(seen.damagedEnd >= 0, c.outcome == Outcome::NotTested);
        if (c.outcome == Outcome::NotTested) {
            EXPECT_EQ(seen.damagedEnd, info.header->endAddress);
        }
        // With a header that cannot be believed, the whole logger must be unchanged; otherwise
        // everything up to and including the end address, hence the + 1 below.
        const int safeUpTo =
            c.outcome == Outcome::NotTested ? sim::LoggerMemory::kLoggerSize - 1 : c.end;
        EXPECT_EQ(meter.memory().image().left(safeUpTo + 1), before.left(safeUpTo + 1));
        // 0xFF00 is tested in every case that tests at all. The two untested cases come after four
        // that wrote 0x96 there, so the 0xFF relies on recordUpTo() renewing that byte.
        EXPECT_EQ(meter.memory().read(0xFF00), c.tested ? 0x96 : 0xFF);
        EXPECT_TRUE(linkGivenBack());
    }
}

TEST_F(SetupFixture, RunAllSetsErasesAndReads) {
    platform.computerClock = QDateTime(QDate(2031, 3, 5), QTime(14, 7, 9));
    // This end lies above 0x8F00, so the first test address would be left out if the erase did not
    // come before the memory test.
    recordUpTo(0x9000);
    const int reboots = meter.rebootCount();
    MeterInformation info;
    ASSERT_TRUE(setup().RunAll(RecordingInterval::parse("00", "05"), &info));

    EXPECT_EQ(report.stages,
              (std::vector<SetupStage>{SetupStage::SettingClock, SetupStage::SettingInterval,
                                       SetupStage::Erasing, SetupStage::TestingMemory}));
    EXPECT_EQ(heardAfter(SetupPacket::setClock())->toBytes(),
              SetupPacket::clockData(platform.computerClock).toBytes());
    EXPECT_EQ(meter.memory().intervalSecondsBcd(), 0x05);
    // Erased: every address was free for the memory test.
    ASSERT_TRUE(info.header);
    EXPECT_EQ(info.header->dataSets, 0);
    // An erased logger ends at address 1023, which leaves 31616 readings.
    EXPECT_EQ(info.header->freeReadings, (64255 - 1023) / 2);
    ASSERT_TRUE(info.memoryTest);
    EXPECT_EQ(info.memoryTest->outcome, MemoryTestResult::Outcome::Passed);
    EXPECT_EQ(report.logged.size(), 8u);
    // One restart for the whole run, not one for each step.
    EXPECT_EQ(meter.rebootCount(), reboots + 1);
    EXPECT_TRUE(linkGivenBack());
    EXPECT_EQ(heardFrom(0).back(), SetupPacket::resume());
}

// The clock comes before the interval is looked at, so it is set all the same. After that nothing
// is erased, tested or read: the memory image is as before and info stays empty. The meter still
// restarts once.
TEST_F(SetupFixture, RunAllWithAnInvalidIntervalStopsAfterTheClock) {
    const QByteArray before = recordUpTo(0x2000);
    const int reboots = meter.rebootCount();
    MeterInformation info;
    EXPECT_FALSE(setup().RunAll(std::nullopt, &info));
    EXPECT_TRUE(heardAfter(SetupPacket::setClock()));
    EXPECT_EQ(meter.memory().image(), before);
    EXPECT_FALSE(info.version);
    EXPECT_EQ(meter.rebootCount(), reboots + 1);
    EXPECT_TRUE(linkGivenBack());
}

// A port that fails in the middle of an action: the action ends without a
// word and the port goes back to the link.
TEST_F(SetupFixture, PortGivenBackAfterAPortError) {
    enum class Fault { Io, Unplugged };
    struct Case {
        const char *name;
        std::uint8_t afterCode; // the fault comes once the meter heard this
        Fault fault;
    };
    const Case cases[] = {
        {"io error after SetClock", 'r', Fault::Io},
        {"unplugged in the memory test", Cmd::WriteByte, Fault::Unplugged},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bool struck = false;
        // Called after each sleep of the virtual platform, which places the fault inside a running
        // exchange. The meter is first brought up to the present, so that heard() includes what
        // was just sent. struck lets the fault come only once.
        platform.afterSleep = [&] {
            if (struck)
                return;
            meter.advanceTo(platform.tickMs());
            // For 'r' the code alone does not settle it: byte 2 must be 't' as well.
            for (const CommandPacket &p : meter.heard())
                if (p.code() == c.afterCode && !(c.afterCode == 'r' && p.bytes[2] != 't'))
                    struck = true;
            if (!struck)
                return;
            if (c.fault == Fault::Io)
                port->failIo(true);
            else
                port->unplugDevice(kPortName);
        };
        SetupExchanges exchanges = setup();
        const bool clockSet = exchanges.AdjustClock();
        const MeterInformation info = exchanges.ReadInformation();
        // The hook refers to locals of this loop pass and has to go before they do.
        platform.afterSleep = nullptr;
        EXPECT_TRUE(struck);
        // The I/O error hits the clock action itself. The unplugging waits for the first memory
        // write, so there it is the memory test that ends without a result.
        if (c.fault == Fault::Io)
            EXPECT_FALSE(clockSet);
        else
            EXPECT_FALSE(info.memoryTest);
        EXPECT_TRUE(linkGivenBack());
        // Puts the same meter back on the port for the next case.
        port->close();
        port->addDevice(kPortName, &meter);
        port->open();
    }
}

TEST_F(SetupFixture, NoPortToTakeOverFailsAndLeavesItClosed) {
    port->close();
    port->unplugDevice(kPortName);
    const int attempts = port->openAttempts();
    EXPECT_FALSE(setup().AdjustClock());
    // Three tries to open the port, then the action gives up.
    EXPECT_EQ(port->openAttempts(), attempts + 3);
    EXPECT_FALSE(port->isOpen());
    EXPECT_TRUE(linkGivenBack());
}

// A port the link had not opened (no meter there at start, a device that came
// later): the action opens it, and the meter still hears the resume before
// the port is closed again.
TEST_F(SetupFixture, MeterResumesOnAPortTheLinkHadClosed) {
    struct Case {
        const char *name;
        std::function<bool(SetupExchanges &)> action;
    };
    const Case cases[] = {
        {"clock", [](SetupExchanges &s) { return s.AdjustClock(); }},
        {"information", [](SetupExchanges &s) { return bool(s.ReadInformation().memoryTest); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        port->close();
        // Switched off beforehand, so that streaming at the end can only come from the resume
        // packet.
        meter.setStreaming(false);
        // Only what the meter hears from here on belongs to this action; earlier packets would
        // spoil the check of the first one.
        const std::size_t from = meter.heard().size();
        SetupExchanges exchanges = setup();
        EXPECT_TRUE(c.action(exchanges));
        // The port is left as the action found it.
        EXPECT_FALSE(port->isOpen());
        const std::vector<CommandPacket> heard = heardFrom(from);
        ASSERT_FALSE(heard.empty());
        EXPECT_EQ(heard.front(), SetupPacket::commandMode());
        EXPECT_EQ(heard.back(), SetupPacket::resume());
        EXPECT_FALSE(meter.commandMode());
        EXPECT_TRUE(meter.streaming());
        EXPECT_TRUE(linkGivenBack());
        port->open();
    }
}

TEST_F(SetupFixture, EraseGoesThroughTheLink) {
    recordUpTo(0x2000);
    // A quiet line: a stream frame in the echo's window would cost a try.
    meter.setStreaming(false);
    platform.advance(600);
    EXPECT_TRUE(setup().EraseMeterMemory());
    // The meter's own count confirms the erase, beyond the action's word for it.
    EXPECT_EQ(meter.memory().dataSetCount(), 0);
    EXPECT_TRUE(linkGivenBack());
}

} // namespace
