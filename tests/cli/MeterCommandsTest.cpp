/*
 * Runs the meter commands of lx742-cli inside the test process through cli::run, on virtual time
 * and against a simulated meter. The fixture's env.openPort gives the command a new simulated port
 * at each opening, while the one meter lives as long as the test, so a test can load its memory,
 * run a command and then look at what the meter holds. A run is judged by its exit status, the
 * text in out and err, the files in a temporary folder, and whether the port was still open when
 * the command destroyed it. The two streams keep their text from run to run, so a test that checks
 * a later run on its own must empty them first.
 */
#include "CliCommands.h"
#include "VirtualEnvironment.h"
#include "LoggerMemory.h"
#include "SimulatedMeter.h"
#include "SimulatedPort.h"
#include "VirtualPlatform.h"
#include "files/CaptureFile.h"
#include "logger/DataLogger.h"
#include "logger/MemoryDownload.h"
#include "logger/MemoryLayout.h"
#include "session/MeterSession.h"
#include "session/MeterSessionParts.h"
#include "support/ConnectedSession.h"
#include "support/PinnedTimeZone.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sstream>

using namespace lx742;

namespace {

// Only a name, since the port behind it is simulated. The expected texts for a port that cannot be
// opened spell it out, so a change here must be made there too.
constexpr const char *kPort = "/dev/ttySIM0";

// Virtual time whose computer clock stands at a chosen moment.
class ClockPlatform : public sim::VirtualPlatform {
public:
    QDateTime computerClock = QDateTime(QDate(2030, 1, 2), QTime(3, 4, 5));
    // The clock moves with the virtual ticks: at tick 2000 it reads 03:04:07. Time spent in
    // sleepMs therefore shows in what a command prints or sends as the computer's time.
    QDateTime now() override { return computerClock.addMSecs(tickMs()); }
};

// The simulated meter behind the port the command opens; remembers whether
// the command left the port open.
class MeterCommandsTest : public ::testing::Test {
public:
    // Three sets of 2, 3 and 200 readings, given in tenths, so 655 is 65.5 dB. The later two are
    // copies of the first with other readings, hence all three share one start time. It is public
    // because damagedSecondSet calls it from outside the class.
    static sim::LoggerMemory threeSets() {
        sim::DataSetSpec set;
        set.start = QDateTime(QDate(2024, 5, 1), QTime(9, 0));
        set.tenths = {500, 510};
        sim::DataSetSpec second = set;
        second.tenths = {520, 530, 540};
        sim::DataSetSpec third = set;
        third.tenths = std::vector<int>(200, 655);
        return sim::LoggerMemory::build({set, second, third});
    }

protected:
    // The command owns the port and destroys it before run() returns, so the port itself cannot be
    // asked afterwards. It leaves its last state in a flag of the fixture instead.
    struct WatchedPort : sim::SimulatedPort {
        WatchedPort(sim::VirtualPlatform &platform, sim::LineDevice *device, bool *openAtEnd)
            : SimulatedPort(platform, device, kPort), openAtEnd(openAtEnd) {}
        // This body runs before the base class is torn down, so isOpen() still tells how the
        // command left the port.
        ~WatchedPort() override { *openAtEnd = isOpen(); }
        bool *openAtEnd;
    };

    MeterCommandsTest() {
        // The tests compare exact levels, such as 55.0 in each line of live, so the simulated
        // reading must hold still.
        meter.setWander(false);
        test::useVirtualMachine(env, platform, out, err);
        // Set after useVirtualMachine, so that this function is the one in force whatever the
        // helper put into env. It reads attached and openFailure when the command opens the port,
        // which lets a test set them after the fixture is built. A null device is a line with no
        // meter on it.
        env.openPort = [this](const QString &path) -> std::unique_ptr<SerialPort> {
            auto port =
                std::make_unique<WatchedPort>(platform, attached ? &meter : nullptr, &openAtEnd);
            port->setDeviceName(path);
            port->failOpen(openFailure);
            ++opened;
            // Taken before ownership passes to the command. The pointer is good only while the
            // command still holds its port.
            lastPort = port.get();
            return port;
        };
    }

    // The meter lives on between two runs of the program: it hears what was
    // sent last and goes on by itself for a second.
    int run(const QStringList &args) {
        const int status = cli::run(args, env);
        platform.sleepMs(1000);
        // The meter is told the new time here; tests then look at its memory and clock as they
        // stand after the extra second.
        meter.advanceTo(platform.tickMs());
        return status;
    }
    QString path(const QString &name) const { return dir.filePath(name); }
    // A file that cannot be opened reads as an empty one, so tests that need a file to be absent
    // ask QFile::exists.
    static QByteArray readAll(const QString &name) {
        QFile f(name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    std::string errText() const { return err.str(); }

    // What the window writes for Load Data then "Save all data sets", from
    // the same meter.
    QByteArray windowSavesAllDataSets() {
        // The session takes the port over, but the object stays where it is, so the reference
        // taken here goes on serving connectSession after the move.
        auto owned = std::make_unique<sim::SimulatedPort>(platform, &meter, kPort);
        sim::SimulatedPort &port = *owned;
        MeterSession session(platform, std::move(owned));
        test::connectSession(session, port, meter, platform, kPort);
        // The port is claimed for the download, and DownloadMemory is handed this guard as well,
        // so it must live until the download is over.
        PortGuard guard(parts(session).context(), PortUse::Download);
        QByteArray image;
        int last = 0;
        Progress progress;
        const DownloadResult result =
            MemoryDownload(parts(session).context(), parts(session).sender())
                .DownloadMemory(guard, image, last, progress);
        // The logger's function refers to this folder each time it is called, so the folder is
        // declared first and outlives the logger.
        QTemporaryDir temp;
        DataLogger logger([&temp] { return temp.path(); });
        bool folderFailed = false;
        EXPECT_EQ(logger.acceptDownload(result, image, last, platform.now(), &folderFailed),
                  DownloadResult::Complete);
        EXPECT_TRUE(logger.SaveDataSetCollection(path("window.rec")));
        return readAll(path("window.rec"));
    }

    ClockPlatform platform;
    sim::SimulatedMeter meter;
    // False puts nothing on the line: the port still opens, but no meter answers.
    bool attached = true;
    // Empty lets the port open; a value makes the opening fail in that way.
    std::optional<PortError::Kind> openFailure;
    // Starts true, so a test that expects false also fails when no port was ever made and
    // destroyed.
    bool openAtEnd = true;
    // Counts the ports handed out, including those whose opening then fails.
    int opened = 0;
    sim::SimulatedPort *lastPort = nullptr;
    std::ostringstream out;
    std::ostringstream err;
    cli::Environment env;
    QTemporaryDir dir;
};

TEST_F(MeterCommandsTest, DownloadSavesTheCollectionAsSaveAllDataSetsDoes) {
    const QByteArray image = threeSets().image();
    meter.memory().loadImage(image);
    EXPECT_EQ(run({"download", "--port", kPort, "--out", path("d.rec")}), cli::Done) << errText();
    // The window's download comes after the command's and so at a later virtual time. Equal bytes
    // therefore also mean that the moment of the download leaves no trace in the file.
    EXPECT_EQ(readAll(path("d.rec")), windowSavesAllDataSets());
    EXPECT_TRUE(out.str().empty());
    EXPECT_TRUE(errText().empty()) << errText();
    EXPECT_FALSE(openAtEnd);
    // And the file reads back as the same sets.
    EXPECT_EQ(run({"sets", path("d.rec")}), cli::Done) << errText();
    // One header line and one line for each of the three sets. The output was still empty after
    // the download, so the count covers the sets command alone.
    EXPECT_EQ(QString::fromStdString(out.str()).count('\n'), 4);
}

// Progress goes to the error stream, each state beginning with a carriage return that takes the
// place of the one before. The last check searches from just past the first "(100%)" for "(10",
// which would find a second 100% as well as anything from 101% to 109%.
TEST_F(MeterCommandsTest, DownloadShowsProgressOnATerminalOnly) {
    meter.memory().loadImage(threeSets().image());
    env.errIsTerminal = true;
    EXPECT_EQ(run({"download", "--port", kPort, "--out", path("d.rec")}), cli::Done) << errText();
    const std::string text = errText();
    EXPECT_NE(text.find("(100%)"), std::string::npos) << text;
    // The seconds before the first block are said, then taken off the line.
    EXPECT_EQ(text.find("\rpreparing the meter..."), 0u) << text;
    EXPECT_LT(text.find("preparing"), text.find("\r0 of ")) << text;
    // The meter sends a block past its announced size: the count stops at 100%.
    EXPECT_EQ(text.find("(10", text.find("(100%)") + 1), std::string::npos) << text;
}

QByteArray damagedSecondSet() {
    // The first set begins at byte 1024 and takes 14 + 4 + 2 = 20 bytes, so the second begins at
    // byte 1044. The number of sets held in the header is untouched and still says 3, so the
    // damage shows only when the sets themselves are read.
    QByteArray image = MeterCommandsTest::threeSets().image();
    // Set 2 begins where set 1 (14 header bytes, two readings, 2 end marker
    // bytes) ends; its start marker loses its first byte.
    image[1024 + 14 + 2 * 2 + 2] = 0;
    return image;
}

struct MeterErrorCase {
    const char *name;
    bool attached;
    QByteArray image; // null: the three good sets
    QStringList extra;
    const char *says;
};
// GoogleTest finds this function through the type's namespace and prints the case's name on a
// failure, instead of the raw bytes of the struct.
void PrintTo(const MeterErrorCase &c, std::ostream *os) {
    *os << c.name;
}

class DownloadErrors : public MeterCommandsTest,
                       public ::testing::WithParamInterface<MeterErrorCase> {};

TEST_P(DownloadErrors, ExitOneWithOnePlainLineAndNoFile) {
    const MeterErrorCase &c = GetParam();
    attached = c.attached;
    // isNull, not isEmpty: only a default QByteArray() stands for the good sets, while any image
    // given by a case is loaded as it is.
    meter.memory().loadImage(c.image.isNull() ? threeSets().image() : c.image);
    const QString outPath = path("d.rec");
    EXPECT_EQ(run(QStringList{"download", "--port", kPort, "--out", outPath} + c.extra),
              cli::MeterOrFileError);
    const std::string text = errText();
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
    // Exactly one line end, so neither a usage text nor a second message may follow the error.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_FALSE(QFile::exists(outPath));
    EXPECT_FALSE(openAtEnd);
}

// The names become part of the test names, where GoogleTest takes only letters, digits and
// underscores, so they are written without spaces.
INSTANTIATE_TEST_SUITE_P(
    Cli, DownloadErrors,
    ::testing::Values(
        MeterErrorCase{"noMeter", false, QByteArray(), {}, "no connection with the meter"},
        MeterErrorCase{"damaged", true, damagedSecondSet(), {}, "damaged data set 2"},
        MeterErrorCase{"empty", true, sim::LoggerMemory().image(), {}, "no recorded data"}),
    [](const auto &info) { return std::string(info.param.name); });

// Downloads that break off once the meter has begun: no file is written.
enum class Break { NoEcho, Silence, CtrlC, Unplugged };
struct BreakCase {
    const char *name;
    Break kind;
    const char *says;
};
void PrintTo(const BreakCase &c, std::ostream *os) {
    *os << c.name;
}

class DownloadBreaks : public MeterCommandsTest, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(DownloadBreaks, ExitOneWithOnePlainLineAndNoFile) {
    meter.memory().loadImage(threeSets().image());
    switch (GetParam().kind) {
    case Break::NoEcho:
        // The meter withholds its echo for this one command only, so everything sent before the
        // dump is answered as usual.
        meter.faults().noEchoFor.insert(Cmd::DumpStart);
        break;
    case Break::Silence:
        meter.faults().silenceAfterBlocks = 3;
        break;
    case Break::CtrlC:
        // The command polls this function, so the interruption falls when three blocks are through
        // and the download is well under way.
        env.interrupted = [this] { return meter.blocksSent() >= 3; };
        break;
    case Break::Unplugged:
        // The poll serves here only as a moment to pull the plug, and it returns false so that the
        // command finds the loss by itself and not as a Ctrl-C. By the third block the port has
        // been opened, so lastPort is set; the isOpen test leaves a closed port alone.
        env.interrupted = [this] {
            if (meter.blocksSent() >= 3 && lastPort->isOpen())
                lastPort->unplugDevice(kPort);
            return false;
        };
        break;
    }
    const QString outPath = path("d.rec");
    EXPECT_EQ(run({"download", "--port", kPort, "--out", outPath}), cli::MeterOrFileError);
    const std::string text = errText();
    EXPECT_NE(text.find(GetParam().says), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_FALSE(QFile::exists(outPath));
    EXPECT_FALSE(openAtEnd);
}

INSTANTIATE_TEST_SUITE_P(Cli, DownloadBreaks,
                         ::testing::Values(BreakCase{"noEcho", Break::NoEcho, "no echo"},
                                           BreakCase{"silence", Break::Silence, "short read"},
                                           BreakCase{"ctrlC", Break::CtrlC, "interrupted"},
                                           BreakCase{"unplugged", Break::Unplugged,
                                                     "the port was lost"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(MeterCommandsTest, LoggerCommandsWaitForTheRecordingToStop) {
    meter.memory().loadImage(threeSets().image());
    meter.state().recording = true;
    // Kept for comparison after the loop: a refused command must not have restarted the meter,
    // which would end the recording it is meant to protect.
    const int reboots = meter.rebootCount();
    for (const QStringList &args :
         {QStringList{"download", "--port", kPort, "--out", path("d.rec")},
          QStringList{"recall", "--port", kPort, "--out", path("r.CAP")},
          QStringList{"clock", "--port", kPort, "--set-now"},
          QStringList{"interval", "--port", kPort, "01:30"}}) {
        // Without this the message of the first command would satisfy the search for all the later
        // ones.
        err.str("");
        EXPECT_EQ(run(args), cli::MeterOrFileError) << args.join(' ').toStdString();
        EXPECT_NE(errText().find("stop the recording first"), std::string::npos) << errText();
        EXPECT_EQ(meter.blocksSent(), 0);
        EXPECT_FALSE(meter.commandMode());
        EXPECT_FALSE(openAtEnd);
    }
    EXPECT_EQ(meter.rebootCount(), reboots);
    // 0x30 is the 30 seconds of the 01:30 asked for above, so finding it would mean that the
    // refused interval command had written to the memory.
    EXPECT_NE(meter.memory().intervalSecondsBcd(), 0x30);
    EXPECT_FALSE(QFile::exists(path("d.rec")));
    EXPECT_FALSE(QFile::exists(path("r.CAP")));
}

TEST_F(MeterCommandsTest, APortThatCannotBeOpenedIsSaidSo) {
    const std::pair<PortError::Kind, const char *> cases[] = {
        {PortError::Kind::OpenFailed, "cannot open /dev/ttySIM0"},
        {PortError::Kind::PermissionDenied, "cannot open /dev/ttySIM0: permission denied"},
        {PortError::Kind::InUse, "cannot open /dev/ttySIM0: the port is in use by another program"},
    };
    for (const auto &[kind, says] : cases) {
        openFailure = kind;
        err.str("");
        EXPECT_EQ(run({"download", "--port", kPort, "--out", path("d.rec")}),
                  cli::MeterOrFileError);
        EXPECT_EQ(errText(), std::string(says) + "\n");
    }

    // A file or a folder given as the port is named for what it is.
    QFile file(path("notes.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // openFailure still holds InUse from the last pass of the loop above, yet the expected text
    // names the kind of file. What the path is therefore goes before any error of the port.
    for (const QString &port : {path("notes.txt"), dir.path()}) {
        err.str("");
        EXPECT_EQ(run({"recall", "--port", port}), cli::MeterOrFileError);
        const std::string kind = port == dir.path() ? "a folder" : "a regular file";
        EXPECT_EQ(errText(), (port + " is " + QString::fromStdString(kind) +
                              ", not a serial device\n").toStdString());
    }
}

TEST_F(MeterCommandsTest, RepairDropsTheDamagedSetFromTheMetersHeader) {
    meter.memory().loadImage(damagedSecondSet());
    ASSERT_EQ(meter.memory().dataSetCount(), 3);
    EXPECT_EQ(run({"download", "--port", kPort, "--out", path("d.rec"), "--repair"}),
              cli::MeterOrFileError);
    EXPECT_NE(errText().find("damaged data set 2 dropped"), std::string::npos) << errText();
    // The count falls from 3 to 1 and not to 2: the good third set is dropped along with the
    // damaged one before it. The run still ends with an error, although the repair was made.
    EXPECT_EQ(meter.memory().dataSetCount(), 1);
    // The next download brings the one good set.
    err.str("");
    EXPECT_EQ(run({"download", "--port", kPort, "--out", path("d.rec")}), cli::Done) << errText();
}

TEST_F(MeterCommandsTest, DownloadToAnUnwritablePlaceFails) {
    meter.memory().loadImage(threeSets().image());
    // The folder does not exist, so the write fails whatever rights the user running the test has.
    EXPECT_EQ(run({"download", "--port", kPort, "--out", path("no/such/d.rec")}),
              cli::MeterOrFileError);
    EXPECT_NE(errText().find("cannot write"), std::string::npos) << errText();
}

TEST_F(MeterCommandsTest, RecallShowsItsProgressOnATerminal) {
    env.errIsTerminal = true;
    EXPECT_EQ(run({"recall", "--port", kPort}), cli::Done) << errText();
    const std::string text = errText();
    EXPECT_EQ(text.find("\rpreparing the meter..."), 0u) << text;
    EXPECT_NE(text.find("\r0 of 1024 bytes (0%)"), std::string::npos) << text;
    EXPECT_NE(text.find("1024 of 1024 bytes (100%)"), std::string::npos) << text;
    // The closing line end leaves the finished progress line on the screen and lets the next
    // output start on a line of its own.
    EXPECT_EQ(text.back(), '\n');
}

TEST_F(MeterCommandsTest, RecallPrintsTheStoredReadingsOrSavesThemAsACaptureFile) {
    const QDateTime when(QDate(2024, 6, 7), QTime(8, 9, 10));
    // No data sets, only two stored readings that differ in every field. The one with both flags
    // true must come out as 65.5 dBA FAST, the one with both false as 70.1 dBC SLOW, so a swapped
    // or ignored flag shows.
    meter.memory().loadImage(
        sim::LoggerMemory::build({}, {sim::StoredReading{when, true, true, 655},
                                      sim::StoredReading{when.addSecs(60), false, false, 701}})
            .image());
    EXPECT_EQ(run({"recall", "--port", kPort}), cli::Done) << errText();
    const QStringList lines = QString::fromStdString(out.str()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << out.str();
    EXPECT_EQ(lines[0].split('\t')[0], "65.5");
    EXPECT_TRUE(lines[0].contains("dBA") && lines[0].contains("FAST")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains("70.1") && lines[1].contains("dBC") && lines[1].contains("SLOW"))
        << lines[1].toStdString();
    EXPECT_FALSE(openAtEnd);

    // Emptied so that the check below sees only what the second run prints, which must be nothing
    // when the readings go to a file.
    out.str("");
    EXPECT_EQ(run({"recall", "--port", kPort, "--out", path("r.CAP")}), cli::Done) << errText();
    EXPECT_TRUE(out.str().empty());
    const auto rows = CaptureFile::load(path("r.CAP"));
    ASSERT_TRUE(rows.has_value());
    ASSERT_GE(rows->size(), 2u);
    EXPECT_EQ((*rows)[0][0], "65.5");
    EXPECT_EQ((*rows)[1][0], "70.1");
}

TEST_F(MeterCommandsTest, ClockSetsTheMetersClockToTheComputers) {
    EXPECT_EQ(run({"clock", "--port", kPort, "--set-now"}), cli::Done) << errText();
    const QDateTime meterNow = meter.clockAt(platform.tickMs());
    // Both clocks are read at the same tick, so the second that run() adds does not count. The two
    // seconds allow for the time between taking the computer's time and the meter being set, and
    // for whole-second rounding.
    EXPECT_LE(std::abs(meterNow.secsTo(platform.now())), 2)
        << meterNow.toString(Qt::ISODate).toStdString();
    EXPECT_FALSE(openAtEnd);
}

TEST_F(MeterCommandsTest, FindsAMeterLeftStreamingByTheRunBefore) {
    // Each gap lets the command arrive at another point of the meter's stream. cli::run is called
    // directly, so run() adds no further second and the gap stays as chosen.
    for (int gapMs : {0, 100, 250, 400}) {
        meter.setStreaming(true);
        platform.sleepMs(gapMs);
        meter.advanceTo(platform.tickMs());
        EXPECT_EQ(cli::run({"clock", "--port", kPort, "--set-now"}, env), cli::Done)
            << gapMs << " " << errText();
    }
}

TEST_F(MeterCommandsTest, IntervalSetsTheRecordingInterval) {
    EXPECT_EQ(run({"interval", "--port", kPort, "01:30"}), cli::Done) << errText();
    // The memory holds the interval in BCD, one decimal digit to each four bits: 30 seconds is
    // 0x30, not 0x1E.
    EXPECT_EQ(meter.memory().intervalMinutesBcd(), 0x01);
    EXPECT_EQ(meter.memory().intervalSecondsBcd(), 0x30);
}

struct MeterUsageCase {
    const char *name;
    QStringList args;
    const char *says = ""; // what was wrong, for bad usage
};
void PrintTo(const MeterUsageCase &c, std::ostream *os) {
    *os << c.name;
}
class MeterBadUsage : public MeterCommandsTest,
                      public ::testing::WithParamInterface<MeterUsageCase> {};

// Bad usage differs from a meter error in its status and in the usage text that comes with it. The
// count of opened ports shows that the arguments are judged before anything is sent to the meter.
TEST_P(MeterBadUsage, ExitsTwoBeforeTouchingThePort) {
    EXPECT_EQ(run(GetParam().args), cli::BadUsage);
    EXPECT_NE(errText().find("usage: lx742-cli"), std::string::npos) << errText();
    EXPECT_NE(errText().find(GetParam().says), std::string::npos) << errText();
    EXPECT_EQ(opened, 0);
}

// The range ends at 01:60, so 02:00 is refused although both are 120 seconds long.
INSTANTIATE_TEST_SUITE_P(
    Cli, MeterBadUsage,
    ::testing::Values(
        MeterUsageCase{"downloadNoPort", {"download", "--out", "x"}, "--port is missing"},
        MeterUsageCase{"downloadNoOut", {"download", "--port", kPort}, "--out is missing"},
        MeterUsageCase{"recallNoPort", {"recall"}, "--port is missing"},
        MeterUsageCase{"clockWithoutSetNow", {"clock", "--port", kPort}, "--set-now is missing"},
        MeterUsageCase{"intervalTooLong",
                       {"interval", "--port", kPort, "02:00"},
                       "02:00 is not a recording interval: MM:SS from 00:01 to 01:60"},
        MeterUsageCase{"intervalZero", {"interval", "--port", kPort, "00:00"}, "00:00 is not"},
        MeterUsageCase{"intervalNotATime", {"interval", "--port", kPort, "abc"}, "abc is not"},
        MeterUsageCase{"intervalMissing", {"interval", "--port", kPort}, "MM:SS is missing"},
        MeterUsageCase{"liveZeroSeconds",
                       {"live", "--port", kPort, "--seconds", "0"},
                       "--seconds 0: a whole number of seconds, 1 or more"},
        MeterUsageCase{"liveNoPort", {"live"}, "lx742-cli live: --port is missing"}),
    [](const auto &info) { return std::string(info.param.name); });

class NoMeter : public MeterCommandsTest, public ::testing::WithParamInterface<MeterUsageCase> {};

TEST_P(NoMeter, ExitsOneSayingSo) {
    attached = false;
    EXPECT_EQ(run(GetParam().args), cli::MeterOrFileError);
    // The whole error text is compared, so each of these commands must say this one line and
    // nothing more.
    EXPECT_EQ(errText(), std::string("no connection with the meter on ") + kPort + "\n");
    EXPECT_FALSE(openAtEnd);
}

INSTANTIATE_TEST_SUITE_P(
    Cli, NoMeter,
    ::testing::Values(MeterUsageCase{"recall", {"recall", "--port", kPort}},
                      MeterUsageCase{"clock", {"clock", "--port", kPort, "--set-now"}},
                      MeterUsageCase{"interval", {"interval", "--port", kPort, "00:05"}},
                      MeterUsageCase{"live", {"live", "--port", kPort, "--seconds", "2"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MeterCommandsTest, LivePrintsOneLinePerDisplayFrame) {
    // Central European time, without the system's zone files.
    const test::PinnedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    EXPECT_EQ(run({"live", "--port", kPort, "--seconds", "3"}), cli::Done) << errText();
    const QStringList lines = QString::fromStdString(out.str()).split('\n', Qt::SkipEmptyParts);
    // Only a lower bound, as the number of frames that fall into three seconds is not what is
    // tested; the loop then checks each line that came.
    ASSERT_GE(lines.size(), 2) << out.str();
    for (const QString &l : lines) {
        const QStringList fields = l.split('\t');
        ASSERT_EQ(fields.size(), 5) << l.toStdString();
        const QDateTime arrival = QDateTime::fromString(fields[0], Qt::ISODateWithMs);
        EXPECT_TRUE(arrival.isValid()) << l.toStdString();
        // The computer's clock stands on 2 January 2030, one hour east of UTC.
        EXPECT_TRUE(fields[0].startsWith("2030-01-02T03:0")) << l.toStdString();
        EXPECT_TRUE(fields[0].endsWith("+01:00")) << l.toStdString();
        EXPECT_EQ(fields[1], "55.0");
        EXPECT_EQ(fields[2], "dBA");
        EXPECT_EQ(fields[3], "FAST");
        EXPECT_TRUE(fields[4].contains("BAT")) << l.toStdString();
    }
    EXPECT_FALSE(openAtEnd);
}

// No --seconds is given, so only the interruption can end the command. It is reported as soon as
// the first line is out, and the count of one shows that no second frame is printed after it.
// Unlike a download broken off, this counts as success.
TEST_F(MeterCommandsTest, LiveEndsOnCtrlC) {
    env.interrupted = [this] { return !out.str().empty(); };
    EXPECT_EQ(run({"live", "--port", kPort}), cli::Done) << errText();
    EXPECT_EQ(QString::fromStdString(out.str()).count('\n'), 1);
    EXPECT_FALSE(openAtEnd);
}

} // namespace
