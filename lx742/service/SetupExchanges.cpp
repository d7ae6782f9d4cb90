/*
 * Runs the data logger setup's conversations with the meter over the serial port. Apart from the
 * erase through the link, the actions run their steps inside withPort, which takes the port over,
 * turns a port error into a plain false and gives the port back. Most steps put the meter into
 * command mode, send a packet and compare its echo. Timing and an empty input buffer matter
 * throughout, because replies are recognised by their exact byte count. Findings collect in one
 * MeterInformation that is reported as it grows.
 */
#include "service/SetupExchanges.h"

#include "link/LinkContext.h"
#include "link/PacketSender.h"
#include "link/PortGuard.h"
#include "service/SetupPackets.h"

#include <algorithm>

namespace lx742 {

namespace {
constexpr int kStepWaitMs = 100;
constexpr int kBeforeMemoryTestMs = 1500;

bool isNumber(const QString &text, int *value) {
    bool ok = false;
    *value = text.trimmed().toInt(&ok);
    return ok && !text.trimmed().isEmpty();
}
} // namespace

std::optional<RecordingInterval> RecordingInterval::parse(const QString &minutes,
                                                          const QString &seconds) {
    int m = 0;
    int s = 0;
    if (!isNumber(minutes, &m) || !isNumber(seconds, &s))
        return std::nullopt;
    // The limits are checked one by one, so 1 and 60 pass together, while 0 and 0 or 1 and 61 do
    // not.
    if (m < 0 || m > 1 || s < 0 || s > 60 || (m == 0 && s == 0))
        return std::nullopt;
    return RecordingInterval{intToBcd(m), intToBcd(s)};
}

// The block must hold at least 16 bytes. Multi-byte figures come high byte first: 00 8F 00 at 11
// to 13 is end address 36608, which leaves (64255 - 36608) / 2 = 13823 free readings.
LoggerHeader LoggerHeader::fromBlock(const QByteArray &block) {
    // Without the unsigned cast, a byte from 0x80 up could turn negative and spoil the sums.
    auto b = [&block](int i) { return int(std::uint8_t(block.at(i))); };
    LoggerHeader h;
    h.dataSets = b(9) * 256 + b(10);
    h.endAddress = b(11) * 65536 + b(12) * 256 + b(13);
    h.intervalMinutesBcd = std::uint8_t(b(14));
    h.intervalSecondsBcd = std::uint8_t(b(15));
    h.freeReadings = std::max(0, (kLastLoggerAddress - h.endAddress) / 2);
    return h;
}

// Both branches are references, so the caller's report is not copied and its overrides are the
// ones called. The link, the sender and a given report must outlive this object.
SetupExchanges::SetupExchanges(LinkContext &link, PacketSender &sender, SetupReport *report)
    : link_(link), sender_(sender), report_(report ? *report : defaultReport_) {}

// The guard stands outside the try block, so it ends after a PortError has been caught as well as
// after a normal return. The body's result passes through unchanged.
template <class Body> bool SetupExchanges::withPort(int giveBackPauseMs, Body &&body) {
    const BusyCursor hourglass(*link_.observer);
    PortGuard guard(link_, PortUse::Setup);
    // However the action ends, the resume packet goes out: the link's
    // watchdog needs the stream to find the meter again.
    guard.endWith(SetupPacket::resume().toBytes(), giveBackPauseMs);
    try {
        if (!TakeOverPort(guard))
            return false;
        return body();
    } catch (const PortError &) {
        // Ends the action silently; the port still goes back.
        return false;
    }
}

// Tries to take the port up to three times. The quiet time is spent on each attempt that gets past
// engage, so a port that will not open can hold the caller for about 15 seconds.
bool SetupExchanges::TakeOverPort(PortGuard &guard) {
    for (int attempt = 0; attempt < kTries; ++attempt) {
        try {
            guard.engage();
            // The quiet time the meter had while the port changed hands.
            link_.platform.BusyWait(kTakeOverQuietMs);
            if (!link_.port.isOpen()) {
                link_.port.open();
                // Noted only after open succeeded: a port that was already open stays open for the
                // link.
                guard.closeAtEnd();
            }
            return true;
        } catch (const PortError &) {
            // The next attempt tries again.
        }
    }
    return false;
}

// The input must be empty on entry, since a leftover byte counts towards the eight. A wrong number
// of bytes leads to another write, but eight bytes that differ from the packet fail at once. With
// no answer at all, three waits of 2500 ms pass before it gives up.
bool SetupExchanges::SetupExchange(const CommandPacket &packet) {
    SerialPort &port = link_.port;
    const QByteArray sent = packet.toBytes();
    for (int attempt = 0; attempt < kTries; ++attempt) {
        port.write(sent);
        port.waitForBytes(CommandPacket::kSize, kReplyWaitMs);
        if (port.bytesWaiting() == CommandPacket::kSize)
            break;
    }
    if (port.bytesWaiting() != CommandPacket::kSize)
        return false;
    return port.read(CommandPacket::kSize) == sent;
}

void SetupExchanges::purge() {
    link_.port.clearInput();
    link_.port.clearOutput();
}

// Whatever the meter answers to the mode command is dropped by the purge, so the next exchange
// counts only its own echo. With settle, another 100 ms pass before the caller may send.
void SetupExchanges::enterCommandMode(bool settle) {
    Platform &clock = link_.platform;
    clock.BusyWait(kStepWaitMs);
    link_.port.write(SetupPacket::commandMode().toBytes());
    clock.BusyWait(kStepWaitMs);
    purge();
    if (settle)
        clock.BusyWait(kStepWaitMs);
}

bool SetupExchanges::exactly(int count, int ms) {
    link_.port.waitForBytes(count, ms);
    // More bytes than expected fail just like fewer; nothing is read here, so the caller has to
    // fetch or clear them.
    return link_.port.bytesWaiting() == count;
}

void SetupExchanges::report(const MeterInformation &info) {
    report_.information(info);
}

bool SetupExchanges::AdjustClock(CommandPacket *sent) {
    return withPort(0, [&] {
        enterCommandMode(true);
        if (!SetupExchange(SetupPacket::setClock()))
            return false;
        link_.platform.BusyWait(kStepWaitMs);
        // The time is taken only now, after the take-over and the waits, so that the seconds spent
        // on them do not make the clock late.
        const CommandPacket data = SetupPacket::clockData(link_.platform.now());
        if (sent)
            *sent = data;
        return SetupExchange(data);
    });
}

bool SetupExchanges::AdjustInterval(const RecordingInterval &interval) {
    return withPort(0, [&] {
        enterCommandMode(false);
        if (!SetupExchange(SetupPacket::setInterval(interval.minutesBcd, interval.secondsBcd)))
            return false;
        link_.platform.BusyWait(kStepWaitMs);
        // No echo is awaited for the restart, so success means that the interval was echoed and
        // the restart was written.
        link_.port.write(SetupPacket::reboot().toBytes());
        return true;
    });
}

// Uses the link's own sender instead of withPort, so there is no take-over and no quiet time.
bool SetupExchanges::EraseMeterMemory() {
    try {
        return sender_.SendLinkCommand(CommandPacket(Cmd::EraseMemory));
    } catch (const PortError &) {
        return false;
    }
}

// The result of withPort is not needed: info lives outside the body and keeps the steps that
// succeeded, even if a later one failed or threw.
MeterInformation SetupExchanges::ReadInformation() {
    MeterInformation info;
    withPort(0, [&] {
        enterCommandMode(false);
        link_.port.write(SetupPacket::readVersion().toBytes());
        return readInformationSteps(info);
    });
    return info;
}

// Expects the version request to be on its way already.
bool SetupExchanges::readInformationSteps(MeterInformation &info) {
    SerialPort &port = link_.port;
    if (!exactly(CommandPacket::kSize + 1, kReplyWaitMs))
        return false;
    // The first eight bytes are the echo; the version is the ninth, at index 8.
    info.version = std::uint8_t(port.read(CommandPacket::kSize + 1).at(CommandPacket::kSize));
    report(info);

    port.write(SetupPacket::readClock().toBytes());
    if (!exactly(8, kReplyWaitMs))
        return false;
    const QByteArray r = port.read(8);
    std::array<std::uint8_t, 8> clock{};
    std::copy(r.begin(), r.end(), clock.begin());
    info.clock = clock;
    report(info);

    if (!readHeader(info))
        return false;
    report(info);

    link_.platform.BusyWait(kBeforeMemoryTestMs);
    // readHeader has just set the header, which makes the dereference valid. A failed test still
    // counts as a completed read; its outcome is only in memoryTest.
    info.memoryTest = MemoryTest(info.header->endAddress);
    report(info);
    return true;
}

bool SetupExchanges::readHeader(MeterInformation &info) {
    SerialPort &port = link_.port;
    if (!SetupExchange(SetupPacket::headerRead()))
        return false;
    // Each round waits for the whole block: 65 bytes take about 70 ms on the
    // line, so a count taken at once after the echo would never find them.
    for (int round = 1; !exactly(LoggerHeader::kBlockBytes, kReplyWaitMs); ++round) {
        // Three waits in all, with two repeated requests between them.
        if (round >= kTries)
            return false;
        // Part of a block left in the buffer would upset the count of the next echo.
        port.clearInput();
        if (!SetupExchange(SetupPacket::headerRead()))
            return false;
    }
    info.header = LoggerHeader::fromBlock(port.read(LoggerHeader::kBlockBytes));
    port.write(SetupPacket::headerStop().toBytes());
    // Lets bytes still on their way arrive, so that the clearing below removes them before the
    // memory test counts its replies.
    link_.platform.BusyWait(kStepWaitMs);
    port.clearInput();
    return true;
}

// Tests one address in every 0x1000, from 0x8F00 to 0xFF00, and stops at the first failure. With
// an end address of 40000, 0x8F00 (36608) is left out and testing starts at 0x9F00 (40704), so
// seven addresses remain.
MemoryTestResult SetupExchanges::MemoryTest(int endAddress) {
    SerialPort &port = link_.port;
    Platform &clock = link_.platform;
    report_.memoryTestStarted();
    MemoryTestResult result;
    // A damaged header cannot say which addresses are free: none is written.
    if (endAddress > LoggerHeader::kLastLoggerAddress) {
        report_.memoryTestHeaderDamaged(endAddress);
        return result;
    }
    const QByteArray expectedTail(1, char(kTestValue));
    for (int round = 0; round < kTestRounds; ++round) {
        // The last round gives 0xFF, the largest value that fits the packet's byte; a ninth round
        // would wrap round.
        const int high = kFirstTestHigh + 0x10 * round;
        // Recorded data is never written over: the test leaves its addresses out.
        if (high * 256 <= endAddress) {
            report_.memoryTestLeftOut(high * 256);
            continue;
        }
        ++result.tested;
        // Set before the exchange so that each early return below reports a failure; only a
        // complete write and read back turns it into Passed.
        result.outcome = MemoryTestResult::Outcome::Failed;
        const CommandPacket write = SetupPacket::memoryWrite(std::uint8_t(high), kTestValue);
        port.clearInput();
        const qint64 start = clock.tickMs();
        port.write(write.toBytes());
        if (!exactly(CommandPacket::kSize + 1, kMemoryTestWaitMs))
            return result;
        const QByteArray written = port.read(CommandPacket::kSize + 1);
        // Logged before the comparison, so a wrong answer of full length shows in the log too.
        report_.memoryTestLogged(written, clock.tickMs() - start);
        if (written != write.toBytes() + expectedTail)
            return result;

        const CommandPacket read = SetupPacket::memoryRead(std::uint8_t(high));
        port.clearInput();
        port.write(read.toBytes());
        if (!exactly(CommandPacket::kSize + 1, kMemoryTestWaitMs))
            return result;
        if (port.read(CommandPacket::kSize + 1) != read.toBytes() + expectedTail)
            return result;
        result.outcome = MemoryTestResult::Outcome::Passed;
    }
    return result;
}

bool SetupExchanges::RunAll(const std::optional<RecordingInterval> &interval,
                            MeterInformation *info) {
    MeterInformation found;
    // Told before the port is taken, so the user sees the stage during the quiet time.
    report_.stage(SetupStage::SettingClock);
    Platform &clock = link_.platform;
    const bool result = withPort(kRunAllGiveBackMs, [&] {
        // A return in this inner function ends only the settings, and the restart below still
        // follows. A PortError leaves both functions and goes straight to withPort.
        const bool settings = [&] {
            enterCommandMode(true);
            if (!SetupExchange(SetupPacket::setClock()))
                return false;
            clock.BusyWait(kStepWaitMs);
            const bool clockSet = SetupExchange(SetupPacket::clockData(clock.now()));
            report_.stage(SetupStage::SettingInterval);
            // Without a valid interval the clock has been set already, but the run stops here,
            // before anything is erased.
            if (!clockSet || !interval)
                return false;
            clock.BusyWait(kStepWaitMs);
            purge();
            clock.BusyWait(kStepWaitMs);
            if (!SetupExchange(
                    SetupPacket::setInterval(interval->minutesBcd, interval->secondsBcd)))
                return false;

            report_.stage(SetupStage::Erasing);
            clock.BusyWait(kStepWaitMs);
            purge();
            clock.BusyWait(kStepWaitMs);
            // The erase is not checked by an echo: it gets a fixed wait, and the purge below drops
            // any answer.
            link_.port.write(SetupPacket::eraseAll().toBytes());
            clock.BusyWait(kEraseWaitMs);

            report_.stage(SetupStage::TestingMemory);
            // Nothing has been found yet, so this reports an empty record before the new values
            // come in.
            report(found);
            clock.BusyWait(kStepWaitMs);
            purge();
            clock.BusyWait(kStepWaitMs);
            link_.port.write(SetupPacket::readVersion().toBytes());
            return readInformationSteps(found);
        }();
        // The meter restarts whatever happened, before the port goes back.
        clock.BusyWait(kStepWaitMs);
        link_.port.write(SetupPacket::reboot().toBytes());
        clock.BusyWait(kStepWaitMs);
        return settings;
    });
    // Copied after failures too, with whatever the steps found until then.
    if (info)
        *info = found;
    return result;
}

} // namespace lx742
