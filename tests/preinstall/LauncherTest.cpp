#include "Unit1.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The launcher over a folder of stand-in installers that write their name
// into a log beside them when they run.
class LauncherTest : public ::testing::Test {
protected:
    LauncherTest() {
        TForm1::setMessageRecorder([this](const QString &text) { messages << text; });
    }
    ~LauncherTest() override { TForm1::setMessageRecorder(nullptr); }

    void installer(const QString &name) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\necho \"$(basename \"$0\")\" >> \"$(dirname \"$0\")/ran.log\"\n");
        file.close();
        file.setPermissions(file.permissions() | QFile::ExeOwner);
    }
    QStringList ran() const {
        QFile log(dir.filePath("ran.log"));
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    std::unique_ptr<TForm1> launcher() {
        auto form = std::make_unique<TForm1>(dir.path());
        form->terminate = [this] { ++terminated; };
        form->show();
        return form;
    }
    static void clickMark(TForm1 &form, const char *name) {
        QTest::mouseClick(form.findChild<QLabel *>(name), Qt::LeftButton);
    }
    static bool ticked(TForm1 &form, const char *name) {
        return form.findChild<QLabel *>(name)->pixmap().toImage() == form.tickedMark().toImage();
    }

    QTemporaryDir dir;
    QStringList messages;
    int terminated = 0;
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
        QFile::remove(dir.filePath("ran.log"));
        QFile::remove(dir.filePath(driver));
        QFile::remove(dir.filePath(program));
        if (c.driverFile)
            installer(driver);
        if (c.programFile)
            installer(program);
        messages.clear();
        terminated = 0;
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

TEST_F(LauncherTest, CancelEndsWithoutRunningAnything) {
    installer(TForm1::kDriverInstaller);
    installer(TForm1::kProgramInstaller);
    auto form = launcher();
    form->findChild<QPushButton *>("Button2")->click();
    EXPECT_EQ(terminated, 1);
    EXPECT_TRUE(ran().isEmpty());
}

} // namespace
