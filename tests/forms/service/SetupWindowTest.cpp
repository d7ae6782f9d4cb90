/*
 * Works the data logger setup window and the calibration dialog as a user would and checks the
 * effect on the simulated meter. Most tests follow one path: prepare the meter's memory, clock or
 * faults, open the window, click a button, then compare labels, log rows, messages and the packets
 * heard. The click returns when the exchange is over, so results can be read straight after it.
 * Refused actions are checked by unchanged memory or packet counts, and many tests end by
 * confirming that the link was given back.
 */
#include "ServiceWindowFixture.h"
#include "forms/common/Uinfo.h"
#include "forms/service/Ucali.h"
#include "service/SetupPackets.h"
#include "session/MeterSessionParts.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

TEST_F(ServiceWindowTest, SetupWindowShowsItsControlsAndIsOpenedOnce) {
    TfrmSetup *w = openSetup();
    EXPECT_EQ(w->windowTitle(), "Data Logger Setup");
    const std::pair<const char *, const char *> buttons[] = {
        {"Button1", "Adjust Meter Time To Computer Time"},
        {"Button2", "Adjust Meter Recording Interval To This Amount"},
        {"Button3", "Erase Meter Memory"},
        {"Button4", "Read  "},
        {"Button5", "全部執行"},
    };
    for (auto [name, caption] : buttons)
        EXPECT_EQ(ui<QPushButton>(w, name)->text(), caption) << name;
    const std::pair<const char *, const char *> labels[] = {
        {"Label2", "mm:ss(00:01~59:59)"},   {"Label6", "FirmWare Version:"},
        {"Label1", "Meter Time:"},          {"Label3", "Recording Interval:"},
        {"Label5", "Data Sets In Memory:"}, {"Label4", "Memory Available:"},
        {"Label7", "Memory Test:"},
    };
    for (auto [name, caption] : labels)
        EXPECT_EQ(text(name), caption) << name;
    EXPECT_EQ(ui<QGroupBox>(w, "GroupBox1")->title(), "Meter Recording Interval ");
    EXPECT_EQ(ui<QGroupBox>(w, "GroupBox2")->title(), "Meter DataLogger Information");
    EXPECT_EQ(ui<QLineEdit>(w, "edtInt1")->text(), "00");
    EXPECT_EQ(ui<QLineEdit>(w, "edtInt2")->text(), "02");
    EXPECT_EQ(ui<QTableWidget>(w, "Grid1")->columnCount(), 12);

    // Minimised and chosen again: the same window comes back at its normal size.
    auto *frame = qobject_cast<QMdiSubWindow *>(w->parentWidget());
    frame->showMinimized();
    commands->Setup1Click();
    EXPECT_EQ(setupWindow(), w);
    EXPECT_FALSE(frame->isMinimized());
    EXPECT_EQ(workspace.area.findChildren<TfrmSetup *>().size(), 1);
    // Closed, it is gone, and the next choice makes a new one.
    frame->close();
    // Closing only schedules the deletion, and no event loop is running that would carry it out,
    // so the deferred deletes are sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(setupWindow(), nullptr);
    EXPECT_NE(openSetup(), nullptr);
}

TEST_F(ServiceWindowTest, ClockMessageShowsTheFieldsSent) {
    openSetup();
    click("Button1");
    // The clock fields travel in the packet that follows the set-clock command, so that command
    // serves as the marker to search for.
    const std::optional<CommandPacket> sent = heardAfter(SetupPacket::setClock());
    ASSERT_TRUE(sent);
    // The fields are BCD, so printing them in hexadecimal gives the decimal digits: 0x24 appears
    // as 24.
    auto two = [](std::uint8_t b) { return QString("%1").arg(b, 2, 16, QChar('0')); };
    const auto &b = sent->bytes;
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Meter time updated successfully \nToday is Day " + two(b[3]) +
                               " of Month " + two(b[2]) + " of Year 20" + two(b[1]) +
                               "\nThe time is Second" + two(b[6]) + " of Minute " + two(b[5]) +
                               " of Hour " + two(b[4]));
    // The meter runs on from the time it was sent.
    const QDateTime meterClock = meter.clockAt(platform.tickMs());
    // Only the date and the hour are compared, since minutes and seconds may have moved on since
    // the packet was sent.
    EXPECT_EQ(meterClock.date(), QDate(2000 + bcdToInt(b[1]), bcdToInt(b[2]), bcdToInt(b[3])));
    EXPECT_EQ(meterClock.time().hour(), bcdToInt(b[4]));
    EXPECT_TRUE(linkGivenBack());

    // Without a meter the same button says it failed.
    messages.clear();
    meter.faults().unplugged = true;
    click("Button1");
    EXPECT_EQ(messages, QStringList{"Meter time updated fail"});
    EXPECT_TRUE(linkGivenBack());
}

TEST_F(ServiceWindowTest, IntervalInput) {
    openSetup();
    struct Case {
        const char *minutes, *seconds;
        const char *message;
        // The interval bytes the meter should hold afterwards; -1 marks an input that is refused.
        int minutesBcd, secondsBcd;
    };
    const Case cases[] = {
        {"00", "00", "Invalid Input", -1, -1},
        {"02", "00", "Invalid Input", -1, -1},
        {"01", "60", "Recording Interval Setup Successfully", 0x01, 0x60},
        {"59", "59", "Invalid Input", -1, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.minutes) + ":" + c.seconds);
        // Puts back 00:07, an interval that no case sends. A refused input must leave the 07 in
        // place, and an accepted one must replace it, so one case cannot pass on what another
        // wrote.
        meter.memory().setIntervalBcd(0x00, 0x07);
        messages.clear();
        const int commandModes = heard(Cmd::CommandMode);
        typeInto("edtInt1", c.minutes);
        typeInto("edtInt2", c.seconds);
        click("Button2");
        EXPECT_EQ(messages, QStringList{c.message});
        settle();
        if (c.minutesBcd < 0) {
            // Refused before the port was touched.
            EXPECT_EQ(heard(Cmd::CommandMode), commandModes);
            EXPECT_EQ(meter.memory().intervalSecondsBcd(), 0x07);
        } else {
            EXPECT_EQ(meter.memory().intervalMinutesBcd(), c.minutesBcd);
            EXPECT_EQ(meter.memory().intervalSecondsBcd(), c.secondsBcd);
        }
        EXPECT_TRUE(linkGivenBack());
    }
}

TEST_F(ServiceWindowTest, ReadShowsTheInformationAndTheMemoryTestLog) {
    recordUpTo(0x1000);
    meter.setFirmwareVersion(123);
    meter.setClock(QDateTime(QDate(2024, 3, 15), QTime(10, 30, 5)), 0);
    openSetup();
    click("Button4");

    EXPECT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();
    const QLocale &locale = program.conventions().locale;
    // The meter holds the version as a whole number of hundredths, 123, and the window shows it
    // with the decimal separator of the program's locale.
    EXPECT_EQ(text("lblVer"), locale.toString(1.23, 'f', 2));
    EXPECT_EQ(text("lblDataSets"), "2");
    EXPECT_EQ(text("lblInt"), "00:02(mm:ss)");
    // Half the bytes between the end of the data and 64255, with the fraction dropped: (64255 -
    // 4096) / 2 = 30079.
    EXPECT_EQ(text("lblMemoryAvailable"), "30079");
    EXPECT_EQ(text("lblMemTest"), "OK");
    // Eight rows logged under the fixed row, and an empty one for the next.
    EXPECT_EQ(gridRows(), 10);
    EXPECT_EQ(cell(1, 0), "00");
    EXPECT_EQ((QStringList{cell(1, 1), cell(1, 2), cell(1, 5), cell(1, 7), cell(1, 9)}),
              (QStringList{"02", "77", "8F", "96", "96"}));
    // Column 5 carries the high byte of the tested address. The eight steps run from 8F00 to FF00
    // in strides of 1000 hexadecimal, so the last row shows FF.
    EXPECT_EQ(cell(8, 5), "FF");
    EXPECT_FALSE(cell(8, 10).isEmpty());
    EXPECT_TRUE(cell(9, 1).isEmpty());
    EXPECT_TRUE(linkGivenBack());

    // A read that fails before the memory test shows no result of the test before.
    meter.faults().unplugged = true;
    click("Button4");
    EXPECT_TRUE(text("lblMemTest").isEmpty());
    EXPECT_TRUE(text("lblDataSets").isEmpty());
    EXPECT_TRUE(linkGivenBack());
}

TEST_F(ServiceWindowTest, MemoryTestFailingOnItsThirdWriteLogsThreeRows) {
    openSetup();
    // The test stops at the first bad read-back: the two good writes and the failing one are
    // logged, and the other five are not tried. The grid then has the fixed row, three log rows
    // and the empty one.
    meter.faults().badWriteReadBackIn = 3;
    click("Button4");
    EXPECT_EQ(text("lblMemTest"), "False");
    EXPECT_EQ(gridRows(), 2 + 3);
    // The byte read back differs from the 96 that a good write shows in this column.
    EXPECT_EQ(cell(3, 9), "97");
    EXPECT_TRUE(messages.isEmpty());
}

// The date in the program's date order and separator, as the system's own
// formats give them; a year-first format is year, month, day.
TEST_F(ServiceWindowTest, MeterTimeFollowsTheProgramsDateConventions) {
    // The clock is set once for all five cases, so opening the window and the five reads must fit
    // into the 55 seconds of virtual time left before 10:31.
    meter.setClock(QDateTime(QDate(2024, 3, 15), QTime(10, 30, 5)), 0);
    openSetup();
    // A format without any of the separators "/-.," takes "-", in month, day, year.
    Conventions spaced;
    spaced.shortDateFormat = "d MMM yyyy";
    const std::pair<Conventions, const char *> cases[] = {
        {Conventions::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates)),
         "03/15/24  10:30:"},
        {Conventions::fromLocale(QLocale(QLocale::German, QLocale::Germany)), "15.03.24  10:30:"},
        {Conventions::fromLocale(QLocale(QLocale::Swedish, QLocale::Sweden)), "24-03-15  10:30:"},
        {Conventions::fromLocale(QLocale(QLocale::English, QLocale::UnitedKingdom)),
         "15/03/24  10:30:"},
        {spaced, "03-15-24  10:30:"},
    };
    for (const auto &[conventions, shown] : cases) {
        // The window stays open while the conventions change, so they have to be looked up at the
        // time of the read and not kept from when it was opened.
        program.setConventions(conventions);
        click("Button4");
        // The meter's clock runs on while its memory is tested: up to the minute.
        EXPECT_EQ(text("lblMeterTime").left(16), shown)
            << conventions.shortDateFormat.toStdString();
        // Eight characters of date, two blanks and eight of time; this checks that the seconds are
        // there without fixing their value.
        EXPECT_EQ(text("lblMeterTime").size(), 18);
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();
}

TEST(MeterTimeTextTest, DateInTheGivenOrderWithTheGivenSeparator) {
    // BCD bytes as the meter replies: year at 0, month at 2, day at 3, then hour, minute and
    // second at 4 to 6. The bytes at 1 and 7 do not appear in the text.
    const std::array<std::uint8_t, 8> reply{0x24, 0x00, 0x03, 0x15, 0x10, 0x30, 0x05, 0x00};
    const struct {
        int order;
        const char *sep;
        const char *shown;
    } cases[] = {
        {1, ".", "15.03.24  10:30:05"}, {2, "/", "03/15/24  10:30:05"},
        {3, "-", "24-03-15  10:30:05"}, {4, "/", "24/15/03  10:30:05"},
        {0, "-", "03-15-24  10:30:05"}, // any other order: month, day, year
    };
    for (const auto &c : cases)
        EXPECT_EQ(TfrmSetup::meterTimeText(reply, c.order, c.sep), c.shown) << c.order;
}

// Both buttons that erase ask first; No, the default, leaves the meter untouched.
TEST_F(ServiceWindowTest, EraseAndRunAllAskBeforeErasing) {
    struct Case {
        const char *button;
        Answer answer;
        bool erased;
    };
    const Case cases[] = {
        {"Button3", Answer::No, false},
        {"Button3", Answer::Yes, true},
        {"Button5", Answer::No, false},
        {"Button5", Answer::Yes, true},
    };
    openSetup();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.answer == Answer::Yes ? " yes" : " no"));
        // Recorded afresh for each case, because a Yes case wipes the memory and the next one
        // needs its two data sets back.
        const QByteArray before = recordUpTo(0x3000);
        messages.clear();
        questions.clear();
        answer = c.answer;
        // Both counts are taken before the click. For a No they must not move, which shows that
        // the question comes before the meter is put into command mode.
        const int commandModes = heard(Cmd::CommandMode);
        const int erases = heard(Cmd::EraseMemory);
        click(c.button);
        EXPECT_EQ(questions, QStringList{"Are you sure to erase memory ?"});
        EXPECT_EQ(meter.memory().dataSetCount(), c.erased ? 0 : 2);
        if (!c.erased) {
            EXPECT_EQ(meter.memory().image(), before);
            EXPECT_EQ(heard(Cmd::CommandMode), commandModes);
            EXPECT_EQ(heard(Cmd::EraseMemory), erases);
        }
        EXPECT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();
        EXPECT_TRUE(linkGivenBack());
    }
}

// While the meter records, every setup action is refused before it talks to
// the meter, as Load Data is.
TEST_F(ServiceWindowTest, SetupActionsAreRefusedWhileTheMeterRecords) {
    const QByteArray before = recordUpTo(0x3000);
    openSetup();
    meter.state().recording = true;
    // The session learns of the recording from the meter's own readings, so time has to pass
    // before the click. The assertion after it stops the test if the state has not arrived, since
    // the buttons would then act for real.
    platform.advance(1500);
    ASSERT_TRUE(session->display().MeterRecording);
    // With Yes ready, a question asked by mistake would lead on to an erase and be caught by the
    // checks below.
    answer = Answer::Yes;
    const int commandModes = heard(Cmd::CommandMode);
    const int erases = heard(Cmd::EraseMemory);
    for (const char *button : {"Button1", "Button2", "Button3", "Button4", "Button5"}) {
        SCOPED_TRACE(button);
        messages.clear();
        click(button);
        EXPECT_EQ(messages, QStringList{"The meter is recording data, please stop recording "
                                        "before setting up the data logger."});
    }
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(heard(Cmd::CommandMode), commandModes);
    EXPECT_EQ(heard(Cmd::EraseMemory), erases);
    // Compares the data area alone, from 1024 up to and including 0x3000: 12288 - 1023 = 11265
    // bytes. The header before it is left out of the comparison.
    EXPECT_EQ(meter.memory().image().mid(1024, 0x3000 - 1023), before.mid(1024, 0x3000 - 1023));
    EXPECT_TRUE(text("lblMemTest").isEmpty());
}

// The memory test leaves recorded addresses out: its result says how much it
// tested, and the log says why the rest was not.
TEST_F(ServiceWindowTest, MemoryTestSaysHowMuchItTested) {
    struct Case {
        const char *name;
        int end;
        bool damaged; // header byte 11 not 0
        const char *shown;
        int notes; // the log's text rows, then the replies logged
        const char *firstNote, *lastNote;
        int replies;
    };
    // With data up to FAFF, the seven test addresses 8F00 to EF00 fall on recorded bytes and only
    // FF00 lies above them, hence 1 of 8. In the damaged case header byte 11, the top byte of the
    // end address, becomes 01 and turns 003000 into 013000, so no address is tested.
    const Case cases[] = {
        {"full memory", 0xFAFF, false, "OK (1 of 8)", 7, "8F00 left out: it holds recorded data",
         "EF00 left out: it holds recorded data", 1},
        {"damaged header", 0x3000, true, "Not tested", 1, "Not tested: header damaged (end 013000)",
         "Not tested: header damaged (end 013000)", 0},
    };
    openSetup();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        recordUpTo(c.end);
        if (c.damaged)
            meter.memory().write(11, 0x01);
        click("Button4");
        EXPECT_EQ(text("lblMemTest"), c.shown);
        // The fixed row and the empty last row make up the 2. Both cases use the same window,
        // going from 10 rows to 3, so a read must also clear the log of the one before.
        EXPECT_EQ(gridRows(), 2 + c.notes + c.replies);
        EXPECT_EQ(cell(1, 1), c.firstNote);
        EXPECT_EQ(cell(c.notes, 1), c.lastNote);
        if (c.replies) {
            EXPECT_EQ(cell(1 + c.notes, 5), "FF");
        }
        EXPECT_TRUE(messages.isEmpty());
        EXPECT_TRUE(linkGivenBack());
    }
}

TEST_F(ServiceWindowTest, RunAllSetsEverythingAndReads) {
    recordUpTo(0x3000);
    openSetup();
    answer = Answer::Yes;
    typeInto("edtInt1", "00");
    typeInto("edtInt2", "05");
    // What the information window says while the exchanges block the window.
    QStringList said;
    // The click does not return until the whole sequence is done, so the information window is
    // sampled from the platform's sleeps in between. A line is added only when it differs from the
    // last one, which leaves one entry per step.
    platform.afterSleep = [&] {
        for (TfrmInfo *info : workspace.area.findChildren<TfrmInfo *>())
            if (const QString line = ui<QLabel>(info, "Label1")->text();
                info->isVisible() && (said.isEmpty() || said.last() != line))
                said << line;
    };
    click("Button5");
    // The hook refers to local variables of this test while the platform belongs to the fixture
    // and outlives them, so it is removed before they go.
    platform.afterSleep = nullptr;
    EXPECT_EQ(said,
              (QStringList{"開始設定電表時間", "設定記錄間隔", "清除記憶體", "開始測試記憶體"}));

    // Inside the sequence the steps succeed silently, whereas Button2 on its own reports a
    // successful interval.
    EXPECT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();
    EXPECT_EQ(meter.memory().dataSetCount(), 0);
    EXPECT_EQ(meter.memory().intervalSecondsBcd(), 0x05);
    EXPECT_EQ(text("lblDataSets"), "0");
    // After an erase the data ends at 1023, just before the first data byte at 1024, which gives
    // 31616.
    EXPECT_EQ(text("lblMemoryAvailable"), QString::number((64255 - 1023) / 2));
    EXPECT_EQ(text("lblMemTest"), "OK");
    EXPECT_EQ(gridRows(), 10);
    // The information window went with the end of the sequence.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(workspace.area.findChildren<TfrmInfo *>().isEmpty());
    EXPECT_TRUE(linkGivenBack());
}

TEST_F(ServiceWindowTest, RunAllWithAnInvalidIntervalKeepsTheRecordings) {
    const QByteArray before = recordUpTo(0x3000);
    openSetup();
    answer = Answer::Yes;
    // The interval 00:00 is one that Button2 refuses as well. Here it must end the sequence before
    // the erase, even with Yes as the answer.
    typeInto("edtInt1", "00");
    typeInto("edtInt2", "00");
    click("Button5");
    EXPECT_EQ(messages, QStringList{"設定失敗"});
    // The whole image is compared, header included, so neither the recordings nor the data set
    // count may have changed.
    EXPECT_EQ(meter.memory().image(), before);
    EXPECT_TRUE(linkGivenBack());
}

// The calibration dialog, driven while it runs modally.
TEST_F(ServiceWindowTest, CalibrationWritesAndRestartsTheWatchdogHoweverItCloses) {
    enum class Close { EndButton, CloseBox };
    for (Close how : {Close::EndButton, Close::CloseBox}) {
        SCOPED_TRACE(int(how));
        bool timerStopped = false;
        bool owned = false;
        QString title;
        // Cali1Click blocks until the dialog closes, so the steps are queued beforehand and run
        // inside the dialog's own event loop. They copy what they see into locals, which are
        // checked once the call has returned; an empty title would mean that the dialog was not
        // found.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<TfrmCali *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            title = dialog->windowTitle();
            // While the dialog is open the main timer must be stopped and the port owned, the
            // opposite of what linkGivenBack checks after either way of closing.
            timerStopped = !parts(*session).mainTimer().isActive();
            owned = session->link().PortOwned;
            ui<QSpinBox>(dialog, "Edit1")->setValue(7);
            ui<QSpinBox>(dialog, "Edit2")->setValue(3);
            ui<QPushButton>(dialog, "Button1")->click();
            if (how == Close::EndButton)
                ui<QPushButton>(dialog, "Button2")->click();
            else
                dialog->close();
        });
        commands->Cali1Click();
        EXPECT_EQ(title, "Calibration");
        EXPECT_TRUE(timerStopped);
        EXPECT_TRUE(owned);
        // Gives the last packets time to reach the meter before its calibration values are read.
        settle();
        EXPECT_EQ(meter.calibration().hi, 7);
        EXPECT_EQ(meter.calibration().lo, 3);
        EXPECT_TRUE(linkGivenBack());
    }
}

} // namespace
