/*
 * Drives the TfrmScope window through its set-ups and checks which controls show, what they say
 * and which result the window leaves. The window serves several operations with one set of
 * controls: a set-up call picks the mode, then the window runs either modally through exec() or
 * beside a working loop that reads result(). Controls are reached by design name through ui(), and
 * shownControls turns their visibility into a list that can be compared with the one expected for
 * a mode.
 */
#include "forms/common/Uscope.h"
#include "forms/ControlByName.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The order matters: shownControls returns names in this order, and the expected lists are
// compared element by element, so they have to follow it.
const char *const kControls[] = {
    "GroupBox1", "radAll",  "radNo",  "Label1", "edtSelFrom",       "Label2",        "edtSelTo",
    "BitBtn1",   "BitBtn2", "SText1", "SText2", "lblBytesReceived", "lblTotalBytes", "Progress1"};

// Names of the controls that show whenever the window does.
QStringList shownControls(const TfrmScope &w) {
    QStringList names;
    for (const char *name : kControls) {
        const auto *c = w.findChild<QWidget *>(name);
        // isVisibleTo tells whether the control would show if the window did, so this works before
        // show() as well. A radio button in a hidden group box counts as not shown. A name that is
        // not found is skipped here, whereas ui() throws for it.
        if (c && c->isVisibleTo(&w))
            names << name;
    }
    return names;
}

// sendEvent delivers the key at once and straight to the widget, so neither focus nor an active
// window is needed, and the event may live on the stack.
void pressEscape(QWidget *w) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

TEST(Scope, FreshWindowIsTheDesignWithEveryControlHidden) {
    TfrmScope w;
    EXPECT_EQ(w.windowTitle(), "Print Range");
    EXPECT_TRUE(shownControls(w).isEmpty());

    QWidget *group = ui(w, "GroupBox1");
    struct Place {
        const char *name;
        QWidget *parent;
        QRect rect;
    };
    // Places are relative to the parent: radAll at 13, 8 in the group box at 4, 10 stands at 17,
    // 18 in the window. Controls of different modes share space, SText1 for one lying inside the
    // group box's area, so a mode has to hide what it does not use.
    const Place places[] = {
        {"GroupBox1", &w, {4, 10, 238, 62}},      {"radAll", group, {13, 8, 129, 25}},
        {"radNo", group, {13, 32, 65, 25}},       {"Label1", group, {78, 35, 20, 13}},
        {"edtSelFrom", group, {105, 30, 49, 21}}, {"Label2", group, {158, 36, 9, 13}},
        {"edtSelTo", group, {174, 30, 56, 21}},   {"BitBtn1", &w, {248, 16, 73, 25}},
        {"BitBtn2", &w, {248, 48, 73, 25}},       {"SText1", &w, {17, 16, 73, 17}},
        {"SText2", &w, {16, 43, 52, 17}},         {"lblBytesReceived", &w, {113, 14, 88, 19}},
        {"lblTotalBytes", &w, {114, 43, 88, 19}}, {"Progress1", &w, {0, 77, 321, 17}},
    };
    for (const Place &p : places) {
        SCOPED_TRACE(p.name);
        const QWidget *control = ui(w, p.name);
        EXPECT_EQ(control->objectName(), p.name);
        EXPECT_EQ(control->parentWidget(), p.parent);
        EXPECT_EQ(control->geometry(), p.rect);
        // isHidden() asks about the control itself. isVisible() would be false for all of them
        // before the window shows, and shownControls would leave out a child merely because its
        // group box is hidden.
        EXPECT_TRUE(control->isHidden());
    }

    EXPECT_EQ(ui<QRadioButton>(w, "radAll")->text(), "&All");
    EXPECT_TRUE(ui<QRadioButton>(w, "radAll")->isChecked());
    EXPECT_EQ(ui<QRadioButton>(w, "radNo")->text(), "&Select");
    EXPECT_EQ(ui<QLabel>(w, "Label1")->text(), "&from");
    EXPECT_EQ(ui<QLabel>(w, "Label1")->buddy(), ui<QLineEdit>(w, "edtSelFrom"));
    EXPECT_EQ(ui<QLabel>(w, "Label2")->text(), "&to");
    EXPECT_EQ(ui<QLabel>(w, "Label2")->buddy(), ui<QLineEdit>(w, "edtSelTo"));
    EXPECT_EQ(ui<QLabel>(w, "SText1")->text(), "bytes received");
    EXPECT_EQ(ui<QLabel>(w, "SText2")->text(), "total bytes");
    EXPECT_EQ(ui<QProgressBar>(w, "Progress1")->minimum(), 0);
    EXPECT_EQ(ui<QProgressBar>(w, "Progress1")->maximum(), 100);

    const Qt::WindowFlags f = w.windowFlags();
    EXPECT_TRUE(f & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(f & Qt::WindowCloseButtonHint);
    // The three flags are joined, so the check fails if even one of them is set.
    EXPECT_FALSE(f & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                      Qt::WindowContextHelpButtonHint));

    // Outer size and place, frame included (the offscreen platform has none).
    w.show();
    EXPECT_EQ(w.frameGeometry().size(), QSize(337, 134));
    EXPECT_EQ(w.frameGeometry().center(), w.screen()->availableGeometry().center());
    // Showing the window must not bring up any control; only a set-up does that.
    EXPECT_TRUE(shownControls(w).isEmpty());
}

// One mode of the window: setUp puts a window into it, and caption, shown and checkTexts say what
// must then be seen. checkTexts runs after the window is shown.
struct ModeCase {
    const char *mode;
    std::function<void(TfrmScope &)> setUp;
    const char *caption;
    QStringList shown;
    std::function<void(const TfrmScope &)> checkTexts;
};

TEST(Scope, EachModeShowsExactlyItsControls) {
    const ModeCase cases[] = {
        {"Range",
         [](TfrmScope &w) { w.setUpRange(250); },
         "Save File",
         {"GroupBox1", "radAll", "radNo", "edtSelFrom", "edtSelTo", "BitBtn1", "BitBtn2"},
         [](const TfrmScope &w) {
             EXPECT_TRUE(ui<QRadioButton>(w, "radAll")->isChecked());
             EXPECT_EQ(ui<QLineEdit>(w, "edtSelFrom")->text(), "1");
             // The argument is the number of the last item, so the fields start out covering
             // everything, 1 to 250.
             EXPECT_EQ(ui<QLineEdit>(w, "edtSelTo")->text(), "250");
         }},
        {"Saving",
         [](TfrmScope &w) { w.setUpSaving(40); },
         "Saving Progress",
         {"BitBtn2", "SText1", "Progress1"},
         [](const TfrmScope &w) {
             EXPECT_EQ(ui<QLabel>(w, "SText1")->text(), "saving.....");
             EXPECT_EQ(ui<QProgressBar>(w, "Progress1")->minimum(), 0);
             EXPECT_EQ(ui<QProgressBar>(w, "Progress1")->maximum(), 40);
             EXPECT_EQ(ui<QProgressBar>(w, "Progress1")->value(), 0);
             // Zero means that nobody has cancelled yet; the value changes when Cancel is pressed.
             EXPECT_EQ(w.result(), 0);
         }},
        {"Reading",
         [](TfrmScope &w) { w.setUpReading(); },
         "Open Progress",
         {"BitBtn2", "SText1"},
         [](const TfrmScope &w) {
             EXPECT_EQ(ui<QLabel>(w, "SText1")->text(), "0");
             // Reading starts from -1, unlike Saving and Graphing, which start from 0.
             EXPECT_EQ(w.result(), -1);
         }},
        {"Graphing",
         [](TfrmScope &w) { w.setUpGraphing(7); },
         "Graphing Progress",
         {"SText1", "Progress1"},
         [](const TfrmScope &w) {
             EXPECT_EQ(ui<QLabel>(w, "SText1")->text(), "graphing.....");
             EXPECT_EQ(ui<QProgressBar>(w, "Progress1")->maximum(), 7);
             EXPECT_EQ(ui<QProgressBar>(w, "Progress1")->value(), 0);
             EXPECT_EQ(w.result(), 0);
         }},
        {"Download",
         [](TfrmScope &w) { w.setUpDownload(65536); },
         "Data Retriving Progress",
         {"SText1", "SText2", "lblBytesReceived", "lblTotalBytes", "Progress1"},
         [](const TfrmScope &w) {
             EXPECT_EQ(ui<QLabel>(w, "SText1")->text(), "bytes received");
             EXPECT_EQ(ui<QLabel>(w, "SText2")->text(), "total bytes");
             EXPECT_EQ(ui<QLabel>(w, "lblBytesReceived")->text(), "0");
             EXPECT_EQ(ui<QLabel>(w, "lblTotalBytes")->text(), "65536");
             EXPECT_EQ(ui<QProgressBar>(w, "Progress1")->maximum(), 65536);
             EXPECT_EQ(ui<QProgressBar>(w, "Progress1")->value(), 0);
         }},
    };
    for (const ModeCase &c : cases) {
        SCOPED_TRACE(c.mode);
        TfrmScope w;
        // 5 is none of the starting values checked, so a set-up that forgot to set its result
        // would be caught.
        w.setResult(5); // the set-ups that need a starting result set their own
        c.setUp(w);
        w.show();
        EXPECT_EQ(w.windowTitle(), c.caption);
        EXPECT_EQ(shownControls(w), c.shown);
        c.checkTexts(w);
        // Every caption shown fits its text in the font it is drawn with.
        for (const QLabel *label : w.findChildren<QLabel *>()) {
            // Hidden labels are skipped because their text need not fit until a mode shows them.
            if (label->isHidden())
                continue;
            SCOPED_TRACE(label->objectName().toStdString());
            const QFontMetrics metrics = label->fontMetrics();
            // contentsRect() leaves out frame and margins, so this compares with the room the text
            // really has.
            EXPECT_LE(metrics.horizontalAdvance(label->text()), label->contentsRect().width());
            EXPECT_LE(metrics.height(), label->contentsRect().height());
        }

        // A set-up on a used window still leaves only its own controls.
        TfrmScope reused;
        // Range and Download together show every control that any of the modes uses. Whatever the
        // set-up under test fails to hide would therefore turn up in the list.
        reused.setUpRange(3);
        reused.setUpDownload(10);
        c.setUp(reused);
        EXPECT_EQ(shownControls(reused), c.shown);
    }
}

TEST(Scope, ModalRangeWindowGivesOkOnlyForOk) {
    {
        TfrmScope w;
        w.setUpRange(10);
        // exec() blocks until the window ends, so the click is queued beforehand and runs once
        // exec() has started its event loop. With the window as context, the call is dropped if
        // the window is gone by then.
        QTimer::singleShot(0, &w, [&w] { ui<QPushButton>(w, "BitBtn1")->click(); });
        EXPECT_EQ(w.exec(), TfrmScope::ResultOk);
        EXPECT_EQ(w.result(), 1);
        EXPECT_FALSE(w.isVisible());
    }
    {
        TfrmScope w;
        w.setUpRange(10);
        QTimer::singleShot(0, &w, [&w] { ui<QPushButton>(w, "BitBtn2")->click(); });
        EXPECT_EQ(w.exec(), TfrmScope::ResultCancel);
    }
    {
        // The title bar's close box, as the window system delivers it.
        TfrmScope w;
        w.setUpRange(10);
        // The native window handle is there only once the window has been shown, which is the case
        // when the timer fires inside exec().
        QTimer::singleShot(0, &w, [&w] { w.windowHandle()->close(); });
        const int result = w.exec();
        EXPECT_NE(result, TfrmScope::ResultOk);
        EXPECT_EQ(result, TfrmScope::ResultCancel);
        EXPECT_FALSE(w.isVisible());
    }
    {
        TfrmScope w;
        w.setUpRange(10);
        QTimer::singleShot(0, &w, [&w] { pressEscape(&w); });
        EXPECT_EQ(w.exec(), TfrmScope::ResultCancel);
    }
}

TEST(Scope, NonModalCancelOnlyLeavesItsValue) {
    TfrmScope w;
    w.setUpSaving(100);
    w.show();
    // Plays the working loop: it clears the result, moves the progress bar and lets events
    // through, none of which may look like a cancel.
    w.setResult(0);
    ui<QProgressBar>(w, "Progress1")->setValue(3);
    QApplication::processEvents();
    EXPECT_EQ(w.result(), 0);

    ui<QPushButton>(w, "BitBtn2")->click();
    // Outside exec() Cancel only writes the result. The window stays up, and the loop that reads
    // the result decides when to close it.
    EXPECT_EQ(w.result(), TfrmScope::ResultCancel);
    EXPECT_TRUE(w.isVisible());
    // A close that was merely queued by the click would take effect here.
    QApplication::processEvents();
    EXPECT_TRUE(w.isVisible());

    // Escape is the Cancel button too; without one it does nothing.
    w.setResult(0);
    pressEscape(&w);
    EXPECT_EQ(w.result(), TfrmScope::ResultCancel);
    EXPECT_TRUE(w.isVisible());

    TfrmScope g;
    g.setUpGraphing(5);
    g.show();
    pressEscape(&g);
    // Graphing shows no Cancel button, so Escape must neither change the result nor close the
    // window.
    EXPECT_EQ(g.result(), 0);
    EXPECT_TRUE(g.isVisible());

    // The close box of a running window asks its loop to stop.
    g.windowHandle()->close();
    EXPECT_EQ(g.result(), TfrmScope::ResultCancel);
    // Unlike the Cancel button, the close box also takes the window off the screen.
    EXPECT_FALSE(g.isVisible());
}

TEST(Scope, NextOperationGetsAFreshWindowWithOnlyItsControls) {
    auto range = std::make_unique<TfrmScope>();
    range->setUpRange(12);
    // Leaves traces in the first window, Select chosen and 4 as the start, which must not turn up
    // in the next one.
    ui<QRadioButton>(range, "radNo")->setChecked(true);
    ui<QLineEdit>(range, "edtSelFrom")->setText("4");
    // The lambda holds range by reference, so the pointer has to stay valid until exec() returns;
    // it is reset only after that.
    QTimer::singleShot(0, range.get(), [&range] { ui<QPushButton>(range, "BitBtn1")->click(); });
    ASSERT_EQ(range->exec(), TfrmScope::ResultOk);
    range.reset();

    auto reading = std::make_unique<TfrmScope>();
    reading->setUpReading();
    reading->show();
    EXPECT_EQ(reading->result(), -1);
    EXPECT_EQ(shownControls(*reading), QStringList({"BitBtn2", "SText1"}));
    // A new window is back at its design state, with All chosen and the start field empty, since
    // setUpReading fills in no range.
    EXPECT_TRUE(ui<QRadioButton>(reading, "radAll")->isChecked());
    EXPECT_TRUE(ui<QLineEdit>(reading, "edtSelFrom")->text().isEmpty());
    reading->close();
    reading.reset();
}

} // namespace
