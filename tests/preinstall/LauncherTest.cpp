/*
 * Runs the launcher window over a temporary folder of small shell scripts that bear the
 * installers' names, and checks which ones ran, which messages and reports came up and whether the
 * launcher asked to end. The fixture replaces the form's outlets: static recorders catch messages
 * and reports, terminate only counts, and hasTerminal answers from a field. One test uses the real
 * check beside the test program instead, and one builds InstallerReport alone. A click on Install
 * has done its work when it returns, so results are read straight after it.
 */
#include "InstallerReport.h"
#include "Unit1.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The launcher over a folder of stand-in installers that write their name
// into a log beside them when they run.
class LauncherTest : public ::testing::Test {
protected:
    // The recorders are static and hold this, so the destructor has to clear them; left in place,
    // they would call into a fixture that is gone.
    LauncherTest() {
        TForm1::setMessageRecorder([this](const QString &text) { messages << text; });
        TForm1::setReportRecorder([this](const QString &output, const QString &status) {
            reports << QStringList{output, status};
        });
    }
    ~LauncherTest() override {
        TForm1::setMessageRecorder(nullptr);
        TForm1::setReportRecorder(nullptr);
    }

    // A stand-in installer: it notes that it ran, then does what script says.
    void installer(const QString &name, const QByteArray &script = {}) {
        // Opening for writing empties an existing file, so a later call with the same name
        // replaces the script.
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\necho \"$(basename \"$0\")\" >> \"$(dirname \"$0\")/ran.log\"\n" +
                   script);
        // Linux refuses to run a file that is still open for writing, so it is closed before
        // anything can start it.
        file.close();
        file.setPermissions(file.permissions() | QFile::ExeOwner);
    }
    QStringList ran() const {
        QFile log(dir.filePath("ran.log"));
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    std::unique_ptr<TForm1> launcher(const QString &folder = {}) {
        auto form = std::make_unique<TForm1>(folder.isEmpty() ? dir.path() : folder);
        // Counting in place of ending keeps the test process alive. hasTerminal reads the field at
        // the time of the call, so a test may change it after the form is built.
        form->terminate = [this] { ++terminated; };
        form->hasTerminal = [this] { return terminal; };
        form->show();
        return form;
    }
    static void clickMark(TForm1 &form, const char *name) {
        QTest::mouseClick(form.findChild<QLabel *>(name), Qt::LeftButton);
    }
    static bool ticked(TForm1 &form, const char *name) {
        // Compares pixels, so the two marks have to differ for this to tell anything;
        // WindowAsDesigned checks that they do.
        return form.findChild<QLabel *>(name)->pixmap().toImage() == form.tickedMark().toImage();
    }

    QTemporaryDir dir;
    QStringList messages;
    QList<QStringList> reports; // output, status
    int terminated = 0;
    bool terminal = true;
};

TEST_F(LauncherTest, WindowAsDesigned) {
    auto form = launcher();
    EXPECT_EQ(form->windowTitle(), "Setup");
    EXPECT_EQ(form->size(), QSize(537, 278));
    EXPECT_EQ(form->findChild<QLabel *>("Image2")->geometry(), QRect(59, 55, 25, 23));
    EXPECT_EQ(form->findChild<QLabel *>("Image3")->geometry(), QRect(56, 110, 33, 25));
    EXPECT_EQ(form->findChild<QPushButton *>("Button1")->text(), "Install");
    EXPECT_EQ(form->findChild<QPushButton *>("Button2")->text(), "Cancel");
    EXPECT_TRUE(ticked(*form, "Image2"));
    EXPECT_TRUE(ticked(*form, "Image3"));
    EXPECT_NE(form->tickedMark().toImage(), form->emptyMark().toImage());
}

TEST_F(LauncherTest, ClickingAMarkTwiceBringsItBack) {
    auto form = launcher();
    clickMark(*form, "Image2");
    EXPECT_FALSE(ticked(*form, "Image2"));
    EXPECT_TRUE(ticked(*form, "Image3"));
    clickMark(*form, "Image2");
    EXPECT_TRUE(ticked(*form, "Image2"));
}

TEST_F(LauncherTest, InstallRunsTheTickedInstallersInTurn) {
    // A missing installer stops the sequence with a message: without the driver file nothing runs,
    // while without the program file the driver has already run. With nothing ticked the launcher
    // ends without running anything.
    struct Case {
        const char *what;
        bool driver, program;         // ticked
        bool driverFile, programFile; // present in the folder
        QStringList ran;
        QStringList messages;
        bool terminated;
    };
    const QString driver = TForm1::kDriverInstaller;
    const QString program = TForm1::kProgramInstaller;
    const Case cases[] = {
        {"both ticked", true, true, true, true, {driver, program}, {}, true},
        {"only the program", false, true, true, true, {program}, {}, true},
        {"only the driver", true, false, true, true, {driver}, {}, true},
        {"none", false, false, true, true, {}, {}, true},
        {"the driver missing", true, true, false, true, {}, {"Could not create process"}, false},
        {"the program missing",
         true,
         true,
         true,
         false,
         {driver},
         {"Could not create process"},
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The folder serves all cases, so log and installers of the case before are cleared away.
        QFile::remove(dir.filePath("ran.log"));
        QFile::remove(dir.filePath(driver));
        QFile::remove(dir.filePath(program));
        if (c.driverFile)
            installer(driver);
        if (c.programFile)
            installer(program);
        messages.clear();
        terminated = 0;
        // A new form starts with both marks ticked, so a click unticks.
        auto form = launcher();
        if (!c.driver)
            clickMark(*form, "Image2");
        if (!c.program)
            clickMark(*form, "Image3");
        form->findChild<QPushButton *>("Button1")->click();
        EXPECT_EQ(ran(), c.ran);
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(terminated, c.terminated ? 1 : 0);
        // After a failure the window stays, not minimised, so the user can try again.
        if (!c.terminated) {
            EXPECT_FALSE(form->isMinimized());
        }
    }
}

// Started from the desktop nothing shows what the installers write: each
// one's own words and how it ended are shown once it ends.
TEST_F(LauncherTest, WithoutATerminalEachInstallersOutputAndStatusAreShown) {
    // One line goes to standard output and one to standard error; both must arrive in the report
    // in this order. Exit status 1 does not keep the next installer from running.
    installer(TForm1::kDriverInstaller,
              "echo 'Serial port access: ann is not in the dialout group.'\n"
              "echo 'sudo usermod -aG dialout ann' >&2\nexit 1\n");
    installer(TForm1::kProgramInstaller, "echo 'Setup: done.'\n");
    terminal = false;
    auto form = launcher();
    form->findChild<QPushButton *>("Button1")->click();
    EXPECT_EQ(ran(), (QStringList{TForm1::kDriverInstaller, TForm1::kProgramInstaller}));
    ASSERT_EQ(reports.size(), 2);
    EXPECT_EQ(reports[0], (QStringList{"Serial port access: ann is not in the dialout group.\n"
                                       "sudo usermod -aG dialout ann\n",
                                       "CP210x_VCP_Win2K_XP_S2K3.exe ended with exit status 1."}));
    EXPECT_EQ(reports[1], (QStringList{"Setup: done.\n", "Setup.exe ended with exit status 0."}));
    EXPECT_EQ(terminated, 1);

    // An installer killed on the way is not reported as ended well.
    reports.clear();
    // $$ is the shell's own process number: the script kills itself and so leaves no exit status
    // of its own.
    installer(TForm1::kProgramInstaller, "kill -9 $$\n");
    auto again = launcher();
    clickMark(*again, "Image2");
    again->findChild<QPushButton *>("Button1")->click();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0][1], "Setup.exe was stopped before it ended.");

    // From a terminal the installers speak to it, and no window comes.
    reports.clear();
    installer(TForm1::kDriverInstaller, "exit 1\n");
    installer(TForm1::kProgramInstaller);
    terminal = true;
    // The temporary form lives until the end of the statement, long enough for the click to
    // finish.
    launcher()->findChild<QPushButton *>("Button1")->click();
    EXPECT_TRUE(reports.isEmpty());
}

// The real driver and group check beside the launcher: its window holds
// exactly what it says on a terminal, and its status.
TEST_F(LauncherTest, TheRealChecksWordsReachTheWindow) {
    const QString folder = QCoreApplication::applicationDirPath();
    const QString check = QDir(folder).filePath(TForm1::kDriverInstaller);
    if (!QFile::exists(check))
        GTEST_SKIP() << "the check is not beside the test program: " << check.toStdString();
    // A direct run gives the expected words. Its two channels are merged, as in the report, and -1
    // waits without a time limit.
    QProcess direct;
    direct.setProcessChannelMode(QProcess::MergedChannels);
    direct.start(check, {});
    ASSERT_TRUE(direct.waitForFinished(-1));
    const QString said = QString::fromLocal8Bit(direct.readAll());
    // Empty output would make the comparison below pass without proving anything.
    ASSERT_FALSE(said.isEmpty());

    terminal = false;
    auto form = launcher(folder);
    clickMark(*form, "Image3"); // the check only: the program's installer installs
    form->findChild<QPushButton *>("Button1")->click();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0][0], said);
    // %1 takes the status of the direct run, so the test holds whether the check succeeds or fails
    // on this computer.
    EXPECT_EQ(reports[0][1], QString("CP210x_VCP_Win2K_XP_S2K3.exe ended with exit status %1.")
                                 .arg(direct.exitCode()));
}

// Builds the window directly and finds its parts by object name; the trailing newline of the
// output must survive.
TEST(InstallerReport, ShowsTheOutputAndTheStatusLine) {
    InstallerReport report("line one\nline two\n", "x ended with exit status 1.");
    EXPECT_EQ(report.findChild<QPlainTextEdit *>("txtOutput")->toPlainText(),
              "line one\nline two\n");
    EXPECT_EQ(report.findChild<QLabel *>("lblStatus")->text(), "x ended with exit status 1.");
    EXPECT_TRUE(report.findChild<QPlainTextEdit *>("txtOutput")->isReadOnly());
}

TEST_F(LauncherTest, CancelEndsWithoutRunningAnything) {
    // Both files are there, so an empty log shows that nothing was started, not that nothing was
    // found.
    installer(TForm1::kDriverInstaller);
    installer(TForm1::kProgramInstaller);
    auto form = launcher();
    form->findChild<QPushButton *>("Button2")->click();
    EXPECT_EQ(terminated, 1);
    EXPECT_TRUE(ran().isEmpty());
}

} // namespace
