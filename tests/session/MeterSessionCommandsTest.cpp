// The session's meter commands as every front end calls them: refusals,
// the download's questions with the port held, the recall's readings and
// the live stream.
#include "logger/MemoryLayout.h"
#include "logger/TransferFixture.h"
#include "session/MeterSessionParts.h"
#include "support/LoggerMemories.h"

#include <QTemporaryDir>

using namespace lx742;
using namespace lx742::test;

namespace {

// Answers each attempt from a list and notes what it heard, and whether the
// port was still held when it was asked.
struct ScriptedDownload : DownloadListener {
    // The session is held by reference, so it has to outlive the listener; attemptEnded reads its
    // link while a download is still running.
    explicit ScriptedDownload(MeterSession &session) : session(session) {}
    MeterSession &session;
    Progress shown;
    std::vector<DownloadNext> answers;
    std::vector<DownloadResult> results;
    std::vector<bool> portHeld;
    std::vector<int> failedWrites;
    std::vector<MemoryDownload::RepairResult> repairs;

    Progress &progress() override { return shown; }
    // Result and port state are noted before the answers are looked at, so the two lists stay
    // equal in length and an attempt with no answer left is recorded too. Running out of answers
    // gives Stop, which keeps a short script from retrying forever.
    DownloadNext attemptEnded(const DownloadAttempt &attempt) override {
        results.push_back(attempt.result);
        portHeld.push_back(session.link().PortOwned);
        if (answers.empty())
            return DownloadNext::Stop;
        // The answer is copied out first, because erasing the front element would leave a
        // reference to it pointing at the wrong entry.
        const DownloadNext next = answers.front();
        answers.erase(answers.begin());
        return next;
    }
    void repairWriteFailed(int address) override { failedWrites.push_back(address); }
    void repaired(MemoryDownload::RepairResult result) override { repairs.push_back(result); }
};

class MeterSessionCommandsTest : public TransferFixture {
protected:
    // The lambda reads temp through this whenever the logger asks for its folder. Members are
    // built in declaration order and destroyed in reverse, so temp must stay declared ahead of
    // logger for the directory to exist throughout the logger's life.
    MeterSessionCommandsTest() : logger([this] { return temp.path(); }) {}
    QTemporaryDir temp;
    DataLogger logger;
};

TEST_F(MeterSessionCommandsTest, EachCommandIsRefusedForWhatItMustWaitFor) {
    enum State { Free, PortOwned, NotConnected, Recording };
    const struct {
        State state;
        MeterCommand command;
        Refusal refusal;
    } cases[] = {
        {Free, MeterCommand::Download, Refusal::None},
        {PortOwned, MeterCommand::Download, Refusal::PortOwned},
        {PortOwned, MeterCommand::Calibration, Refusal::PortOwned},
        {PortOwned, MeterCommand::Setup, Refusal::PortOwned},
        {NotConnected, MeterCommand::Download, Refusal::NotConnected},
        {NotConnected, MeterCommand::Recall, Refusal::NotConnected},
        // The setup's actions and the erase talk to a meter the link has not found.
        {NotConnected, MeterCommand::Setup, Refusal::None},
        {NotConnected, MeterCommand::Erase, Refusal::None},
        {Recording, MeterCommand::Download, Refusal::Recording},
        {Recording, MeterCommand::Recall, Refusal::Recording},
        {Recording, MeterCommand::Erase, Refusal::Recording},
        {Recording, MeterCommand::Setup, Refusal::Recording},
        {Recording, MeterCommand::Calibration, Refusal::None},
    };
    for (const auto &c : cases) {
        // All three flags are written on each pass, so no row inherits the one before it. The row
        // after a PortOwned one, for example, gets the port free again before its own state
        // applies.
        LinkState &link = session->link();
        link.PortOwned = c.state == PortOwned;
        link.MeterConnected = c.state != NotConnected;
        session->display().MeterRecording = c.state == Recording;
        EXPECT_EQ(session->refusal(c.command), c.refusal) << int(c.state) << " " << int(c.command);
    }
}

TEST_F(MeterSessionCommandsTest, RefusedCommandsSayWhyAndSendNothing) {
    session->display().MeterRecording = true;
    settle();
    // The mark is taken after settling, so that packets from the connected session's earlier
    // traffic lie in front of it and only what the commands send would show up behind it.
    const std::size_t heardBefore = meter.heard().size();
    ScriptedDownload download(*session);
    EXPECT_EQ(session->download(logger, download).refusal, Refusal::Recording);
    EXPECT_TRUE(download.results.empty());
    EXPECT_EQ(session->recall(progress).refusal, Refusal::Recording);
    EXPECT_EQ(session->eraseMemory().refusal, Refusal::Recording);
    EXPECT_EQ(session->adjustClock().refusal, Refusal::Recording);
    EXPECT_FALSE(session->adjustClock().done);
    session->display().MeterRecording = false;
    session->link().PortOwned = true;
    // Calibration is allowed while the meter records, as the table above shows, so it takes a held
    // port to get the null pointer here.
    EXPECT_EQ(session->startCalibration(), nullptr);
    session->link().PortOwned = false;
    EXPECT_EQ(heardCodes(heardBefore), std::vector<std::uint8_t>{});
}

// The damage lies in the meter's memory, so Retry meets the same DataError again, and only the
// second answer, Repair, changes anything. That makes two attempts but one repair.
TEST_F(MeterSessionCommandsTest, DownloadAsksWithThePortHeldAndRetriesOrRepairsAsTold) {
    const DamagedMemory damaged = memoryWithDamagedThirdSet();
    const int third = damaged.thirdSet;
    meter.memory() = damaged.memory;

    ScriptedDownload download(*session);
    download.answers = {DownloadNext::Retry, DownloadNext::Repair};
    const DownloadOutcome outcome = session->download(logger, download);
    EXPECT_EQ(outcome.refusal, Refusal::None);
    // A successful repair does not turn the outcome into a success: it keeps the last attempt's
    // DataError, and the listener alone hears that the repair was done.
    EXPECT_EQ(outcome.result, DownloadResult::DataError);
    EXPECT_EQ(download.results,
              (std::vector<DownloadResult>{DownloadResult::DataError, DownloadResult::DataError}));
    EXPECT_EQ(download.portHeld, (std::vector<bool>{true, true}));
    EXPECT_EQ(download.repairs,
              std::vector<MemoryDownload::RepairResult>{MemoryDownload::RepairResult::Done});
    EXPECT_TRUE(download.failedWrites.empty());
    // Two sets are left, ending where the damaged one began.
    const int end = third - 1;
    // Byte 10 holds the number of sets left and bytes 11 to 13 the end address, high byte first.
    // If the third set began at 0x012345, end would be 0x012344 and the three bytes 0x01, 0x23 and
    // 0x44.
    EXPECT_EQ(
        (std::vector<int>{meter.memory().read(9), meter.memory().read(10), meter.memory().read(11),
                          meter.memory().read(12), meter.memory().read(13)}),
        (std::vector<int>{0, 2, (end >> 16) & 0xFF, (end >> 8) & 0xFF, end & 0xFF}));
    EXPECT_FALSE(session->link().PortOwned);
    EXPECT_TRUE(parts(*session).mainTimer().isActive());

    // The repaired memory downloads whole, and the listener is asked once.
    ScriptedDownload again(*session);
    // This listener has no answers and so returns Stop, which leaves a Complete result as it is.
    EXPECT_EQ(session->download(logger, again).result, DownloadResult::Complete);
    EXPECT_EQ(again.results, std::vector<DownloadResult>{DownloadResult::Complete});
    EXPECT_EQ(logger.store().size(), 2);
}

// Silence from the first block on ends the attempt as Short. The listener still answers Repair,
// but no repair is reported and no WriteByte reaches the meter, so its memory stays untouched.
TEST_F(MeterSessionCommandsTest, RepairIsTakenForADataErrorOnly) {
    meter.memory() = sim::LoggerMemory::build({risingDataSet(onTestDay(10, 0), 6)});
    meter.faults().silenceAfterBlocks = 0;
    ScriptedDownload download(*session);
    download.answers = {DownloadNext::Repair};
    EXPECT_EQ(session->download(logger, download).result, DownloadResult::Short);
    EXPECT_TRUE(download.repairs.empty());
    EXPECT_EQ(heard(Cmd::WriteByte), 0);
}

TEST_F(MeterSessionCommandsTest, RecallHandsBackTheStoredReadings) {
    sim::StoredReading stored;
    stored.time = onTestDay(9, 30);
    stored.tenths = 853;
    meter.memory() = sim::LoggerMemory::build({}, {stored, stored});
    const RecallOutcome outcome = session->recall(progress);
    EXPECT_EQ(outcome.refusal, Refusal::None);
    EXPECT_EQ(outcome.recalled.transfer, TransferResult::Complete);
    EXPECT_EQ(outcome.recalled.bytes, MemoryLayout::kRecallBytes);
    // This is an assertion rather than an expectation because the next line indexes the list,
    // which must not happen when it is empty. The level there is the stored tenths divided by ten:
    // 853 gives 85.3.
    ASSERT_EQ(outcome.recalled.readings.size(), 2u);
    EXPECT_DOUBLE_EQ(outcome.recalled.readings[0].level, 85.3);
    EXPECT_FALSE(session->link().PortOwned);
}

TEST_F(MeterSessionCommandsTest, LiveStreamHearsEachFrameUntilStoppedOrTheTimeIsUp) {
    int frames = 0;
    // Both lambdas share frames by reference: the second raises it and the first ends the stream
    // once it reaches 3. The exact count checked below also shows that no fourth frame is
    // delivered after that.
    session->streamReadings(
        -1, [&frames] { return frames >= 3; },
        [&frames](const PanelRecord &panel, float, const QDateTime &time) {
            EXPECT_FALSE(panel.weighting.isEmpty());
            EXPECT_TRUE(time.isValid());
            ++frames;
        });
    EXPECT_EQ(frames, 3);
    const qint64 start = platform.tickMs();
    // With both functions left empty, only the 2000 ms limit can end the stream. The time is taken
    // from the platform's own ticks, and the check allows for running somewhat over.
    session->streamReadings(2000, {}, {});
    EXPECT_GE(platform.tickMs() - start, 2000);
}

} // namespace
