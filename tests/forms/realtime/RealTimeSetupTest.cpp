/*
 * Drives the real-time setup dialog with synthetic keys and clicks and checks the period text, the
 * pace note, the messages and the dialog result. The fixture owns a shown dialog and a recorder,
 * so an error message becomes a list entry that a test can compare. The period is the sample count
 * times the rate, once the rate has been fitted to the meter's reading interval. The slider tests
 * need no fixture and check values and change signals directly.
 */
#include "forms/ControlByName.h"
#include "forms/common/Messages.h"
#include "forms/graph/TwoThumbSlider.h"
#include "forms/realtime/Usetuprealtime.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace lx742;

namespace {

class RealTimeSetupTest : public ::testing::Test {
protected:
    RealTimeSetupTest() {
        setMessageRecorder([this](const QString &text) { messages << text; });
        period()->setText("0:6:40"); // as the Run command puts it
        dialog.show();
    }
    ~RealTimeSetupTest() override {
        // The recorder captures this, and messages is destroyed before dialog, so it is removed
        // here while both members still exist.
        setMessageRecorder(nullptr);
        // The default locale belongs to the whole process; left at German by the separator test,
        // it would carry the decimal comma into later tests, which type and expect 0.1.
        QLocale::setDefault(QLocale::c());
    }
    // The user selects the field's text and types over it (an emptied rate
    // field would be named as no number at once).
    static void retype(QLineEdit *edit, const QString &text) {
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, text);
    }
    QLineEdit *count() { return ui<QLineEdit>(dialog, "edtRealTimeNo"); }
    QComboBox *rate() { return ui<QComboBox>(dialog, "txtRate"); }
    QLineEdit *period() { return ui<QLineEdit>(dialog, "edtPeriod"); }

    TfrmSetupRealTime dialog;
    QStringList messages;
};

TEST_F(RealTimeSetupTest, PeriodFollowsTheCountAndTheRateAsTheUserTypes) {
    EXPECT_EQ(dialog.windowTitle(), "Real-Time Setup");
    EXPECT_EQ(count()->text(), " 2000");
    EXPECT_EQ(rate()->currentText(), "0.1");
    // A recalculated period would read 0:16:40, so the old text shows that showing the dialog
    // leaves the field alone.
    EXPECT_EQ(period()->text(), "0:6:40"); // untouched until the first edit
    EXPECT_FALSE(ui(dialog, "Panel1")->isEnabled());

    struct Case {
        const char *count, *rate, *period;
    };
    // A sample waits for a reading of the meter, two a second here.
    const Case cases[] = {
        {"2000", "0.2", "0:16:40"}, {"36000", "0.1", "5:00:00"}, {"99999", "30", "833:19:30"},
        {"100", "0.25", "0:00:50"}, {"3", "3", "0:00:09"},       {"", "0.1", "0:00:00"},
        {"2000", "0.7", "0:33:20"}, {"7200", "1.0", "2:00:00"},  {"5", "0", "0:00:03"},
    };
    for (const Case &c : cases) {
        retype(rate()->lineEdit(), c.rate);
        retype(count(), c.count);
        EXPECT_EQ(period()->text(), c.period) << c.count << " at " << c.rate;
    }
    EXPECT_TRUE(messages.isEmpty());
    QTest::keyClicks(count(), "x");
    EXPECT_EQ(count()->text(), "5"); // only digits and blanks go in
}

TEST_F(RealTimeSetupTest, ARateTheMeterCannotKeepIsToldBesideIt) {
    auto *note = ui<QLabel>(dialog, "lblPace");
    struct Case {
        int framePeriodMs;
        const char *rate, *note, *period;
    };
    // The count stays at 2000 throughout, so the period reveals the pace applied: with readings
    // 250 ms apart, 0.6 s is raised to 0.75 s, and 2000 x 0.75 = 1500 s, or 0:25:00. A rate that
    // is already a multiple leaves the note empty.
    const Case cases[] = {
        {500, "0.2", "The meter reads every 0.5 s: that pace applies.", "0:16:40"},
        {500, "0.7", "Taken on the meter's readings: every 1.0 s.", "0:33:20"},
        {500, "1.0", "", "0:33:20"},
        {500, "0.5", "", "0:16:40"},
        {250, "0.6", "Taken on the meter's readings: every 0.75 s.", "0:25:00"},
        {250, "0.1", "The meter reads every 0.25 s: that pace applies.", "0:08:20"},
    };
    for (const Case &c : cases) {
        dialog.setMeterPace(c.framePeriodMs);
        retype(rate()->lineEdit(), c.rate);
        EXPECT_EQ(note->text(), c.note) << c.rate;
        EXPECT_EQ(period()->text(), c.period) << c.rate;
    }
    EXPECT_TRUE(note->isVisible());
}

TEST_F(RealTimeSetupTest, RateThatIsNoNumberIsNamedAndThePeriodStays) {
    retype(rate()->lineEdit(), "0.5");
    EXPECT_EQ(period()->text(), "0:16:40");
    retype(rate()->lineEdit(), "");
    EXPECT_EQ(messages, QStringList{"'' is not a valid floating point value"});
    QTest::keyClicks(rate()->lineEdit(), "x");
    EXPECT_EQ(messages.last(), "'x' is not a valid floating point value");
    EXPECT_EQ(period()->text(), "0:16:40");
}

TEST_F(RealTimeSetupTest, ItemsAndTypedRatesUseTheSystemDecimalSeparator) {
    // The fixture has already shown the dialog under the earlier locale; showing it again is what
    // brings the comma into the list, and the edit text has to survive that.
    dialog.hide();
    QLocale::setDefault(QLocale(QLocale::German));
    rate()->setEditText("0,2");
    dialog.show();
    QStringList items;
    for (int i = 0; i < rate()->count(); ++i)
        items << rate()->itemText(i);
    EXPECT_EQ(items,
              (QStringList{"0,1", "0,2", "0,5", "1,0", "2,0", "5,0", "10,0", "20,0", "30,0"}));
    EXPECT_EQ(rate()->currentText(), "0,2");
    retype(rate()->lineEdit(), "0,5");
    EXPECT_EQ(period()->text(), "0:16:40");
}

TEST_F(RealTimeSetupTest, StartAndCancelCloseWithTheirResults) {
    // Accepted is tested first because Rejected is 0, the result a new QDialog starts with.
    QTest::mouseClick(ui<QPushButton>(dialog, "btnOpenSingleSet"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    dialog.show();
    QTest::mouseClick(ui<QPushButton>(dialog, "Button1"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST(TwoThumbSlider, ThumbsStayInRangeAndEachChangeIsAnnouncedOnce) {
    TwoThumbSlider slider;
    QSignalSpy first(&slider, &TwoThumbSlider::value1Changed);
    QSignalSpy second(&slider, &TwoThumbSlider::value2Changed);
    EXPECT_EQ(slider.minimum(), 0);
    EXPECT_EQ(slider.maximum(), 100);
    EXPECT_EQ(slider.Value1(), 0);
    EXPECT_EQ(slider.Value2(), 100);

    slider.setRange(0, 9); // the second thumb is pulled in
    EXPECT_EQ(slider.Value2(), 9);
    EXPECT_EQ(first.count(), 0);
    EXPECT_EQ(second.count(), 1);
    slider.setValue1(3);
    slider.setValue1(3);
    EXPECT_EQ(first.count(), 1);
    slider.setValue1(50);
    EXPECT_EQ(slider.Value1(), 9);
    // The thumbs are not kept in order: the second goes to 0 while the first stays at 9.
    slider.setValue2(-4);
    EXPECT_EQ(slider.Value2(), 0);
    EXPECT_EQ(second.count(), 2);

    // No points at all: the range is empty and the thumbs rest at the minimum.
    slider.setRange(0, -1);
    EXPECT_EQ(slider.Value1(), 0);
    EXPECT_EQ(slider.Value2(), 0);
}

TEST(TwoThumbSlider, UserDragsTheNearerThumbPastTheOther) {
    TwoThumbSlider slider;
    slider.resize(101, 16);
    slider.setRange(0, 100);
    slider.setValue1(30);
    slider.setValue2(60);
    slider.show();
    QSignalSpy second(&slider, &TwoThumbSlider::value2Changed);
    // 58 is 2 away from the second thumb and 28 from the first, so the second is grabbed and jumps
    // to 58.
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(58, 8));
    EXPECT_EQ(slider.Value2(), 58);
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 8), slider.mapToGlobal(QPointF(10, 8)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&slider, &move);
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(10, 8));
    EXPECT_EQ(slider.Value2(), 10);
    EXPECT_EQ(slider.Value1(), 30);
    // One signal for the press, 60 to 58, and one for the move, 58 to 10; the release at the same
    // spot adds none.
    EXPECT_EQ(second.count(), 2);
}

} // namespace
