#pragma once

#include "link/Packets.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

namespace lx742 {

struct LinkContext;
class PacketSender;
class PortGuard;

// The recording interval as the meter takes it: minutes and seconds in BCD.
struct RecordingInterval {
    std::uint8_t minutesBcd = 0;
    std::uint8_t secondsBcd = 0;

    // The two fields of the window, mm and ss. Empty when a text is not a
    // number, the minutes pass 1, the seconds pass 60, or both are 0: the
    // meter takes at most 1:60, sent as it was typed (BCD 01 60).
    static std::optional<RecordingInterval> parse(const QString &minutes, const QString &seconds);
};

// What the meter's first memory block says about its recordings.
struct LoggerHeader {
    int dataSets = 0;
    std::uint8_t intervalMinutesBcd = 0;
    std::uint8_t intervalSecondsBcd = 0;
    int endAddress = 0;
    // 2-byte readings that still fit behind the end address; never negative.
    int freeReadings = 0;

    static constexpr int kBlockBytes = 65;
    static constexpr int kLastLoggerAddress = 64255;
    static LoggerHeader fromBlock(const QByteArray &block);
};

// What the memory test found. Addresses that hold recordings are left out,
// so a pass may cover fewer than all the test addresses, or none of them.
struct MemoryTestResult {
    enum class Outcome { Passed, Failed, NotTested };
    Outcome outcome = Outcome::NotTested;
    // Addresses written and read back, the failing one included.
    int tested = 0;
    bool operator==(const MemoryTestResult &o) const {
        return outcome == o.outcome && tested == o.tested;
    }
};

// What a read of the meter's information found, step by step: a step that
// failed leaves itself and every later one empty.
struct MeterInformation {
    std::optional<std::uint8_t> version;              // hundredths: 123 is version 1.23
    std::optional<std::array<std::uint8_t, 8>> clock; // r0..r7 of the clock reply
    std::optional<LoggerHeader> header;
    std::optional<MemoryTestResult> memoryTest;
};

// The stages of RunAll, as the window tells the user about them.
enum class SetupStage { SettingClock, SettingInterval, Erasing, TestingMemory };

// What the setup's exchanges report while they run.
class SetupReport {
public:
    virtual ~SetupReport() = default;
    virtual void stage(SetupStage stage) { (void)stage; }
    // Values found so far; called once a step has its value.
    virtual void information(const MeterInformation &info) { (void)info; }
    // The memory test begins: its log starts afresh.
    virtual void memoryTestStarted() {}
    // The 9 bytes answered to a test write, and how long they took.
    virtual void memoryTestLogged(const QByteArray &reply, qint64 elapsedMs) {
        (void)reply;
        (void)elapsedMs;
    }
    // The test address holds recordings (it lies at or below the end address)
    // and is left out.
    virtual void memoryTestLeftOut(int address) { (void)address; }
    // The header's end address lies past the memory: where the recordings end
    // is unknown, so no address is tested.
    virtual void memoryTestHeaderDamaged(int endAddress) { (void)endAddress; }
};

// The data logger setup's exchanges with the meter. Every action takes the
// port through the port guard for its whole length: the link is paused, the
// same open port carries the setup packets, and every exit (failure, a port
// error, an exception) sends the resume packet and gives the port back to the
// link, whose watchdog then finds the meter again.
class SetupExchanges {
public:
    static constexpr int kTries = 3;
    static constexpr int kReplyWaitMs = 2500;
    static constexpr int kTakeOverQuietMs = 5000;
    static constexpr int kMemoryTestWaitMs = 1500;
    static constexpr int kEraseWaitMs = 2500;
    static constexpr int kRunAllGiveBackMs = 300;
    static constexpr std::uint8_t kTestValue = 0x96;
    static constexpr int kFirstTestHigh = 0x8F;
    static constexpr int kTestRounds = 8;

    SetupExchanges(LinkContext &link, PacketSender &sender, SetupReport *report = nullptr);

    // Sets the meter's clock to the computer's; sent receives the clock data
    // packet that went out (the window's message shows its fields).
    bool AdjustClock(CommandPacket *sent = nullptr);
    // Sets the recording interval and restarts the meter.
    bool AdjustInterval(const RecordingInterval &interval);
    // The erase through the link, as the Erase Memory command sends it.
    bool EraseMeterMemory();
    // Version, clock, header figures and the memory test.
    MeterInformation ReadInformation();
    // Clock, interval (none: the input was invalid), erase, then the
    // information. True when every setting was made; the memory test's
    // outcome shows in the information only.
    bool RunAll(const std::optional<RecordingInterval> &interval, MeterInformation *info);

    // The steps, for the actions above; the port must be taken over.
    // A port it opens itself is closed again when the guard ends.
    bool TakeOverPort(PortGuard &guard);
    // Writes packet and expects exactly its 8-byte echo, with up to three writes.
    bool SetupExchange(const CommandPacket &packet);
    // Writes 0x96 into eight addresses from 0x8F00 on and reads each back.
    // Addresses at or below endAddress hold recordings and are left out; an
    // endAddress past the memory leaves every address out.
    MemoryTestResult MemoryTest(int endAddress);

private:
    template <class Body> bool withPort(int giveBackPauseMs, Body &&body);
    void enterCommandMode(bool settle);
    void purge();
    // Steps 3 to 7 of the read: after ReadVersion went out.
    bool readInformationSteps(MeterInformation &info);
    bool readHeader(MeterInformation &info);
    // Waits up to ms for count bytes; true when exactly count are waiting.
    bool exactly(int count, int ms);
    void report(const MeterInformation &info);

    LinkContext &link_;
    PacketSender &sender_;
    SetupReport defaultReport_;
    SetupReport &report_;
};

} // namespace lx742
