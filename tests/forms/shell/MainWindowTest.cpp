/*
 * Runs the main window against a simulated meter and simulated serial ports on a virtual clock,
 * and checks what the user would see: menus, panel, status texts, child windows and saved
 * settings. A test usually calls start(), alters the meter's state or faults, advances the
 * platform by some milliseconds and then reads the widgets. The order matters: settings that
 * start-up should find go into the store before start(), and a second run within one test first
 * destroys the old window. Results of closing are read from the store and the port after the
 * window has gone.
 */
#include "SimulatedMeter.h"
#include "SimulatedPort.h"
#include "VirtualPlatform.h"
#include "forms/common/CloseQuery.h"
#include "forms/common/Messages.h"
#include "forms/graph/Ugraph.h"
#include "forms/panel/KeyArea.h"
#include "forms/panel/Upanel.h"
#include "forms/shell/HelpWindow.h"
#include "forms/shell/MainWindowFixture.h"
#include "forms/shell/Uabout.h"
#include "forms/shell/Umain.h"
#include "session/MeterSession.h"
#include "session/MeterSessionParts.h"
#include "support/ScriptedDevice.h"

#include <QAction>
#include <QFile>
#include <QTextBrowser>
#include <QUrl>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace lx742;
using namespace lx742::sim;
using Selector = MeterDisplayState::Selector;

namespace {

// A child window with unsaved changes whose user answers the close prompt.
class ChildWithChanges : public QWidget, public CloseQuery {
public:
    explicit ChildWithChanges(bool allow) : allow(allow) {}
    // Counts the prompt before answering, so a test can tell a child that refused from one that
    // was never asked.
    bool FormCloseQuery() override {
        ++asked;
        return allow;
    }
    // The answer to the next prompt. Tests flip it between two attempts to close the same program.
    bool allow;
    int asked = 0;
};

TEST_F(MainWindowTest, StartsWithTheMenusToolBarAndStatesOfADesktopMeterProgram) {
    start();
    EXPECT_EQ(window->windowTitle(), "LX742");
    QStringList menus;
    for (QAction *a : window->menuBar()->actions())
        menus << a->text();
    EXPECT_EQ(menus, (QStringList{"&File", "Real Time", "&Data Logger", "RECALL", "&View",
                                  "&Window", "&Help"}));
    // actions() also returns hidden entries, and the whole list is compared, so an added, renamed
    // or reordered item fails here.
    QStringList file;
    for (QAction *a : menu("File1")->actions())
        file << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(file, (QStringList{"&Open", "&Save", "Recent &Files", "-", "Export Picture...",
                                 "Export Report...", "-", "&Print", "Print Report...",
                                 "&Printer Setup", "-", "E&xit"}));
    EXPECT_FALSE(action("Setup1")->isVisible());
    EXPECT_FALSE(action("Cali1")->isVisible());
    EXPECT_TRUE(action("ControlPanel1")->isChecked());
    EXPECT_TRUE(action("RealTimeGraph1")->isChecked());
    EXPECT_FALSE(button("btnOutputToGraph")->isEnabled());
    EXPECT_EQ(button("btnRun")->toolTip(), "Start Graphing Real Time Data");
    EXPECT_EQ(portBox()->placeholderText(), "ComPort");
    EXPECT_FALSE(diagnostics()->isVisible());
    EXPECT_EQ(mdiArea()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(window->digitImages().size(), 16);
    EXPECT_EQ(window->program().DataFolder, dir.path() + "/LX742/");
}

TEST_F(MainWindowTest, StartUpFindsTheMeterOnTheSecondPortAndShowsLiveReadings) {
    start();
    EXPECT_EQ(statusText(0), "/dev/ttyB");
    EXPECT_EQ(statusText(1), "On Connection");
    // Index 1 is the second port: the search passed over /dev/ttyA, which gave no meter, and the
    // box, the link and the status text must all name the same one.
    EXPECT_EQ(portBox()->currentIndex(), 1);
    EXPECT_EQ(window->session().link().CurrentPortIndex, 1);
    EXPECT_TRUE(button("btnRun")->isEnabled());
    EXPECT_FALSE(button("btnStop")->isEnabled());
    ASSERT_NE(panel(), nullptr);
    EXPECT_FALSE(onPanel("lblNoConnection")->isVisible());
    EXPECT_EQ(panel()->parentWidget()->pos(), QPoint(0, 0));
    // The start-up waits add up to about two seconds: two ports, the reopen.
    EXPECT_NEAR(double(platform.tickMs()), 2200.0, 50.0);

    // Each decimal digit of the reading goes to its own place on the panel, so 1023 has to come
    // out as 1, 0, 2, 3.
    meter.state().reading = 1023;
    platform.advance(1000);
    EXPECT_EQ(shownDigits(), (std::array<int, 4>{1, 0, 2, 3}));
    EXPECT_EQ(onPanel("lblFAST")->text(), "FAST");
    EXPECT_EQ(onPanel("lbldBA")->text(), "dBA");
    EXPECT_TRUE(onPanel("lblTime")->isVisible());
    EXPECT_EQ(onPanel("lblTime")->text().size(), 8);
}

TEST_F(MainWindowTest, PanelFollowsTheFramesBlinkBatteryAndClock) {
    start();
    MeterDisplayState &s = meter.state();
    s.reading = 555;
    s.hold = true;
    s.max = 900;
    s.selector = Selector::Max;
    s.battery = 1;
    s.slow = true;
    s.weightingC = true;
    platform.advance(1000);
    // With the Max selector the digits show max (900) and not the live reading (555). The 10
    // stands in the first place, where a leading zero would otherwise be.
    EXPECT_EQ(shownDigits(), (std::array<int, 4>{10, 9, 0, 0}));
    EXPECT_TRUE(onPanel("lblMAX")->isVisible());
    EXPECT_FALSE(onPanel("lblMIN")->isVisible());
    EXPECT_EQ(onPanel("lblFAST")->text(), "SLOW");
    EXPECT_EQ(onPanel("lbldBA")->text(), "dBC");
    // The battery value is the index of the one bar shown: 1 leaves imgBatBar1 visible and the
    // other three hidden.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(onPanel(QString("imgBatBar%1").arg(i))->isVisible(), i == 1);
    EXPECT_EQ(onPanel("imgColorBar")->width(), 25);

    s.selector = Selector::Both;
    platform.advance(600);
    EXPECT_TRUE(parts(window->session()).maxMinTimer().isActive());
    // The blink may be caught in either phase, so the test samples it and expects the opposite
    // half a second later. MAX and MIN have to blink together, not in turn.
    const bool phase = onPanel("lblMAX")->isVisible();
    platform.advance(500);
    EXPECT_NE(onPanel("lblMAX")->isVisible(), phase);
    EXPECT_EQ(onPanel("lblMIN")->isVisible(), onPanel("lblMAX")->isVisible());

    // The selector stays at Both, so clearing hold is what must stop the blink timer. Both labels
    // have to end hidden, whichever phase the blink was in.
    s.hold = false;
    s.clockShown = false;
    platform.advance(1000);
    EXPECT_FALSE(parts(window->session()).maxMinTimer().isActive());
    EXPECT_FALSE(onPanel("lblMAX")->isVisible() || onPanel("lblMIN")->isVisible());
    EXPECT_FALSE(onPanel("lblTime")->isVisible());
}

TEST_F(MainWindowTest, EveryKeyAreaSendsItsCommand) {
    start();
    struct Key {
        const char *area;
        std::uint8_t code;
    };
    namespace C = Cmd;
    // Pairs each key area's object name with the command it sends. The MAX/MIN key is left out
    // because a short and a long press send different commands; the next test covers it.
    const Key keys[] = {{"btnRECALL", C::KeyRecall}, {"btnLevel", C::KeyUp},
                        {"btnDown", C::KeyDown},     {"btnREC", C::KeyRec},
                        {"btnMEM", C::KeyMem},       {"Label1", C::KeyClock},
                        {"btnINTV", C::KeyIntv},     {"btnBackLight", C::KeyBacklight},
                        {"btnAC", C::KeyAC},         {"btnFast", C::KeyFastSlow}};
    for (const Key &k : keys) {
        platform.advance(700); // the user clicks while the stream runs
        // The count is cumulative, so it is compared with its value just before the click: exactly
        // one more, neither a lost command nor a repeated one.
        const int before = heard(k.code);
        KeyArea *area = onPanel<KeyArea>(k.area);
        QTest::mouseClick(area, Qt::LeftButton);
        platform.advance(10);
        EXPECT_EQ(heard(k.code), before + 1) << k.area;
        EXPECT_EQ(area->cursor().shape(), Qt::PointingHandCursor);
    }
    // The clicks acted on the simulated meter too. Its speed and weighting keys were each pressed
    // once, which leaves it at SLOW and dBC, and the next frames must bring that back to the
    // panel.
    platform.advance(1000);
    EXPECT_EQ(onPanel("lblFAST")->text(), "SLOW");
    EXPECT_EQ(onPanel("lbldBA")->text(), "dBC");
    EXPECT_EQ(onPanel("lblREC")->text(), "REC");
}

TEST_F(MainWindowTest, MinMaxKeyShortLongAndWithoutConnection) {
    start();
    KeyArea *key = onPanel<KeyArea>("btnMaxMin");
    EXPECT_EQ(key->toolTip(),
              "single click to change MAX/MIN mode, mouse down 2 seconds  to cancel .");
    platform.advance(700);
    // No virtual time passes between press and release, which makes this a short press. The
    // command must be out by the release, without waiting for a timer.
    QTest::mousePress(key, Qt::LeftButton);
    QTest::mouseRelease(key, Qt::LeftButton);
    EXPECT_EQ(heard(Cmd::KeyMaxMin), 1);
    platform.advance(1000);
    EXPECT_TRUE(onPanel("lblMAX")->isVisible());

    QTest::mousePress(key, Qt::LeftButton);
    // Held for 3100 ms, the key sends the exit command while the button is still down. The release
    // that follows must not count as a short press as well, so KeyMaxMin stays at 1.
    platform.advance(3100);
    EXPECT_EQ(heard(Cmd::KeyMaxMinExit), 1);
    QTest::mouseRelease(key, Qt::LeftButton);
    EXPECT_EQ(heard(Cmd::KeyMaxMin), 1);

    // The link is not reported lost at once: it takes a spell without frames, which the 4000 ms
    // cover, before the status text, the panel and the Run button change.
    meter.faults().unplugged = true;
    platform.advance(4000);
    EXPECT_EQ(statusText(1), "No Connection");
    EXPECT_TRUE(onPanel("lblNoConnection")->isVisible());
    EXPECT_FALSE(button("btnRun")->isEnabled());
    // Without a connection the key shows a message instead of sending, so the command count is
    // still the 1 from the first press.
    QTest::mousePress(key, Qt::LeftButton);
    QTest::mouseRelease(key, Qt::LeftButton);
    EXPECT_EQ(messages, QStringList{"No Connection"});
    EXPECT_EQ(heard(Cmd::KeyMaxMin), 1);
}

TEST_F(MainWindowTest, ClosingAndReopeningThePanelRedrawsItAtTheNextFrame) {
    start();
    meter.state().reading = 777;
    platform.advance(1000);
    QTest::mouseClick(onPanel<KeyArea>("btnPower"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(panel(), nullptr);
    EXPECT_FALSE(action("ControlPanel1")->isChecked());
    platform.advance(1000); // frames without a panel

    action("ControlPanel1")->trigger();
    ASSERT_NE(panel(), nullptr);
    EXPECT_TRUE(action("ControlPanel1")->isChecked());
    EXPECT_EQ(panel()->parentWidget()->pos(), QPoint(0, 0));
    // A reopened panel is a new one with no digit in any place, reported as -1. It fills at the
    // next frame, where 777 becomes 10, 7, 7, 7.
    EXPECT_EQ(shownDigits(), (std::array<int, 4>{-1, -1, -1, -1}));
    platform.advance(600);
    EXPECT_EQ(shownDigits(), (std::array<int, 4>{10, 7, 7, 7}));
    // The speed and the battery did not change while the panel was closed. A panel updated only on
    // changes would leave them undrawn, so the first frame has to redraw everything.
    EXPECT_EQ(onPanel("lblFAST")->text(), "FAST");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(onPanel(QString("imgBatBar%1").arg(i))->isVisible(), i == 3);

    // Minimised, View > Control Panel brings the same window back.
    TfrmPanel *same = panel();
    QTest::mouseClick(onPanel<QToolButton>("SpeedButton1"), Qt::LeftButton);
    action("ControlPanel1")->trigger();
    EXPECT_EQ(panel(), same);
    EXPECT_FALSE(panel()->parentWidget()->isMinimized());
}

TEST_F(MainWindowTest, MinimisedPanelIsATitleStripThatTheMenusRestore) {
    start();
    window->resize(1000, 800);
    QWidget *frame = panel()->parentWidget();
    // Child windows are placed in the viewport's coordinates, so the viewport's rectangle is the
    // one to compare their geometry with.
    const QRect area = mdiArea()->viewport()->rect();
    QTest::mouseClick(onPanel<QToolButton>("SpeedButton1"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(frame->isMinimized());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->windowTitle(), "Control Panel");
    // Lower bounds and not exact sizes, since the widget style has a say in how large a minimised
    // child is.
    EXPECT_GE(frame->width(), 100);
    EXPECT_GE(frame->height(), 16);
    EXPECT_TRUE(area.contains(frame->geometry()))
        << frame->geometry().x() << "," << frame->geometry().y();

    // The Window menu lists it and brings it back, captionless at full size.
    emit menu("Window1")->aboutToShow();
    // The window entries start at index 3, after Tile, Cascade and the separator. They are filled
    // in when the menu is about to show, hence the signal sent by hand before reading them.
    QAction *item = menu("Window1")->actions().at(3);
    ASSERT_EQ(item->text(), "&1 Control Panel");
    item->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(frame->isMinimized());
    EXPECT_TRUE(frame->windowFlags() & Qt::FramelessWindowHint);
    // A frameless child has no border or caption to add, so its outer size equals the panel's
    // client size.
    EXPECT_EQ(frame->size(), QSize(TfrmPanel::kClientWidth, TfrmPanel::kClientHeight));

    // Again, through View > Control Panel.
    QTest::mouseClick(onPanel<QToolButton>("SpeedButton1"), Qt::LeftButton);
    ASSERT_TRUE(frame->isMinimized());
    EXPECT_GE(frame->height(), 16);
    action("ControlPanel1")->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(frame->isMinimized());
    EXPECT_EQ(frame->size(), QSize(TfrmPanel::kClientWidth, TfrmPanel::kClientHeight));
}

TEST_F(MainWindowTest, PanelIsDraggedByItsPictureAndListedInTheWindowMenu) {
    start();
    QWidget *frame = panel()->parentWidget();
    const QPoint before = frame->pos();
    QTest::mousePress(onPanel("imgPanel"), Qt::LeftButton, {}, QPoint(100, 100));
    // Built by hand so that the move carries the left button as held, as a real drag does. The
    // button that caused the event is none, because nothing was pressed or released by it.
    QMouseEvent move(QEvent::MouseMove, QPointF(140, 130),
                     onPanel("imgPanel")->mapToGlobal(QPointF(140, 130)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(onPanel("imgPanel"), &move);
    QTest::mouseRelease(onPanel("imgPanel"), Qt::LeftButton, {}, QPoint(140, 130));
    // The frame moves by the distance between press and move: 140 - 100 = 40 across and 130 - 100
    // = 30 down.
    EXPECT_EQ(frame->pos(), before + QPoint(40, 30));

    emit menu("Window1")->aboutToShow();
    QStringList items;
    for (QAction *a : menu("Window1")->actions())
        items << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(items,
              (QStringList{"&Tile", "&Cascade", "-", "&1 Control Panel", "&2 Real-Time Graph"}));
}

TEST_F(MainWindowTest, TheWindowMenuTellsApartWindowsOfOneName) {
    start();
    // Three windows share a caption, with another between the second and the third. The number in
    // brackets counts windows of the same name, not menu places, so the sixth entry is "noise.ghf
    // (3)" and the first of them gets none.
    for (const char *caption : {"noise.ghf", "noise.ghf", "a&b.ghf", "noise.ghf"})
        window->newGraphWindow(caption, GraphRole::File);
    emit menu("Window1")->aboutToShow();
    QStringList items;
    for (QAction *a : menu("Window1")->actions())
        items << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(items, (QStringList{"&Tile", "&Cascade", "-", "&1 Control Panel",
                                  "&2 Real-Time Graph", "&3 noise.ghf", "&4 noise.ghf (2)",
                                  "&5 a&&b.ghf", "&6 noise.ghf (3)"}));
    // The captions stay as they are.
    QStringList captions;
    for (QMdiSubWindow *w : mdiArea()->subWindowList())
        captions << w->windowTitle();
    EXPECT_EQ(captions.count("noise.ghf"), 3);
}

TEST_F(MainWindowTest, HelpContentsShowsThePageItselfWhenNoBrowserOpensIt) {
    QFile page(dir.filePath("LX742Help.htm"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><body><h1>LX742</h1><p>Connect the meter first.</p></body></html>");
    page.close();
    // The help folder is part of the setup handed to the constructor, so this test builds the
    // window itself instead of calling start().
    MainWindowSetup setup = prepare();
    setup.helpFolder = dir.path();
    window = std::make_unique<TfrmMain>(std::move(setup));
    window->show();
    window->FormShow();
    QList<QUrl> offered;
    bool browserOpensIt = true;
    // Stands in for the system's browser: it records the address and returns whether the page was
    // opened. Flipping browserOpensIt later changes the answer without installing another opener.
    setBrowserOpener([&](const QUrl &url) {
        offered << url;
        return browserOpensIt;
    });

    action("Contents1")->trigger();
    EXPECT_EQ(offered, QList<QUrl>{QUrl::fromLocalFile(page.fileName())});
    EXPECT_EQ(window->findChild<HelpWindow *>(), nullptr);

    // When the browser declines, the tool button has to show the page in the program's own window,
    // with the file's text in it.
    browserOpensIt = false;
    button("SpeedButton8")->click();
    auto *help = window->findChild<HelpWindow *>();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(ui<QTextBrowser>(help, "HelpPage")->toPlainText().contains("Connect the meter first."));
    // Asked again, the same window comes forward.
    action("Contents1")->trigger();
    EXPECT_EQ(window->findChildren<HelpWindow *>().size(), 1);
    // The opener refers to local variables of this test, so it is taken out before they go out of
    // scope.
    setBrowserOpener(nullptr);
}

TEST_F(MainWindowTest, ClosingTheWindowOrExitSavesTheSettings) {
    store.setValue("LastConnectedPort", 0);
    start();
    // Setting the index from code does not emit activated(), which Qt sends only for a choice by
    // the user. The signal is therefore emitted by hand to make the session switch ports.
    portBox()->setCurrentIndex(0);
    emit portBox()->activated(0);
    EXPECT_EQ(port->deviceName(), "/dev/ttyA");
    window->close();
    EXPECT_EQ(store.value("LastConnectedPort").toInt(), 0);
    EXPECT_EQ(store.value("LastConnectedModel").toInt(), 742);
    // The rate is a float widened to double when stored. 0.2f becomes about 0.200000003, so
    // comparing with a plain 0.2 would fail.
    EXPECT_DOUBLE_EQ(store.value("RealTimeRate").toDouble(), double(0.2f));
    EXPECT_FALSE(port->isOpen());

    // File > Exit goes the same way.
    window.reset();
    start();
    // Set in the session only; the store must not get the 2.0 until Exit has gone through.
    window->session().recording().RealTimeRate = 2.0f;
    action("Exit1")->trigger();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(port->isOpen());
    EXPECT_DOUBLE_EQ(store.value("RealTimeRate").toDouble(), 2.0);
}

TEST_F(MainWindowTest, ExitAsksEveryChildAndStaysWhenOneRefuses) {
    start();
    auto *refusing = new ChildWithChanges(false);
    // The workspace takes ownership of the child, so the test does not delete it.
    mdiArea()->addSubWindow(refusing)->setAttribute(Qt::WA_DeleteOnClose);
    refusing->show();
    window->session().recording().RealTimeRate = 2.0f;
    action("Exit1")->trigger();
    EXPECT_EQ(refusing->asked, 1);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(port->isOpen());
    // The settings are written only after every child has agreed. A refused exit leaves the rate
    // out of the store and the port open.
    EXPECT_FALSE(store.contains("RealTimeRate"));

    refusing->allow = true;
    action("Exit1")->trigger();
    EXPECT_EQ(refusing->asked, 2);
    EXPECT_FALSE(window->isVisible());
    EXPECT_DOUBLE_EQ(store.value("RealTimeRate").toDouble(), 2.0);
}

namespace {

// The texts of a graph's figures: each as wide as it needs, none over another.
void expectReadableFields(TfrmGraph *graph) {
    const std::string title = graph->windowTitle().toStdString();
    QList<QWidget *> texts;
    for (const char *panel : {"pnlGraphStatistic", "pnlAcoustic", "pnlStatistic"})
        for (QWidget *w : ui<QWidget>(graph, panel)->findChildren<QWidget *>())
            if ((qobject_cast<QLabel *>(w) || qobject_cast<QComboBox *>(w)) && w->isVisible())
                texts << w;
    // Guards against an empty pass: with no visible texts the loops below would check nothing and
    // succeed.
    ASSERT_GT(texts.size(), 20) << title;
    // The texts sit in different panels, so their positions are mapped to the graph before they
    // are compared with each other.
    const auto place = [graph](QWidget *w) { return QRect(w->mapTo(graph, QPoint()), w->size()); };
    for (int i = 0; i < texts.size(); ++i) {
        const auto *label = qobject_cast<QLabel *>(texts[i]);
        const QString text = label ? label->text() : texts[i]->objectName();
        // A text narrower than its minimum hint would be clipped by its own widget even if nothing
        // lies over it.
        EXPECT_GE(texts[i]->width(), texts[i]->minimumSizeHint().width())
            << title << ": " << text.toStdString();
        EXPECT_TRUE(graph->rect().contains(place(texts[i])))
            << title << ": " << text.toStdString() << " is cut off";
        // Starting at i + 1 compares each pair once and never a text with itself.
        for (int j = i + 1; j < texts.size(); ++j)
            EXPECT_FALSE(place(texts[i]).intersects(place(texts[j])))
                << title << ": " << text.toStdString() << " overlaps "
                << texts[j]->objectName().toStdString();
    }
}

// Every child inside the workspace, none over the control panel, and every
// graph with a chart and figures that can be read.
void expectArrangedInside(QMdiArea *area, const QRect &panel) {
    const QRect inside = area->viewport()->rect();
    for (QMdiSubWindow *child : area->subWindowList()) {
        const QString title = child->widget()->windowTitle();
        EXPECT_TRUE(inside.contains(child->geometry()))
            << title.toStdString() << " at " << child->geometry().x() << "," << child->geometry().y()
            << " " << child->width() << "x" << child->height() << " in " << inside.width() << "x"
            << inside.height();
        // The control panel must be exactly where the user left it; the other children have to
        // make room for it, not merely stay inside.
        if (qobject_cast<TfrmPanel *>(child->widget()))
            EXPECT_EQ(child->geometry(), panel);
        else
            EXPECT_FALSE(child->geometry().intersects(panel)) << title.toStdString();
        if (auto *graph = qobject_cast<TfrmGraph *>(child->widget())) {
            EXPECT_GE(graph->width(), TfrmGraph::kMinimumWidth) << title.toStdString();
            EXPECT_GE(graph->height(), TfrmGraph::kMinimumHeight) << title.toStdString();
            EXPECT_GE(ui<QWidget>(graph, "Chart1")->height(), TfrmGraph::kMinimumChartHeight)
                << title.toStdString();
            expectReadableFields(graph);
        }
    }
}

} // namespace

TEST_F(MainWindowTest, TileAndCascadeArrangeTheChildrenInsideTheWorkspaceAsItIs) {
    start();
    window->resize(1500, 950);
    QApplication::processEvents();
    window->newGraphWindow("DataLogger", GraphRole::DataLogger);
    window->newGraphWindow("Graph", GraphRole::File);
    QApplication::processEvents();
    // Taken before arranging, because neither command may gain room by enlarging the window or the
    // workspace.
    const QSize size = window->size();
    const QSize area = mdiArea()->size();
    // The control panel, moved by the user, keeps its place; the graphs go beside it.
    panel()->parentWidget()->move(40, 30);
    const QRect panelPlace = panel()->parentWidget()->geometry();

    // Tile runs again after Cascade, so it also has to work from overlapping children and not just
    // from the first layout.
    for (const char *command : {"Tile1", "Cascade1", "Tile1"}) {
        action(command)->trigger();
        QApplication::processEvents();
        EXPECT_EQ(window->size(), size) << command;
        EXPECT_EQ(mdiArea()->size(), area) << command;
        expectArrangedInside(mdiArea(), panelPlace);
    }
}

TEST_F(MainWindowTest, TheRealTimeRateComesFromTheSettingsAndGoesBackAtClose) {
    store.setValue("RealTimeRate", 1.5);
    start();
    // 1.5 and 5.0 are exact in both float and double, so the conversions on the way in and out
    // lose nothing.
    EXPECT_FLOAT_EQ(window->session().recording().RealTimeRate, 1.5f);
    window->session().recording().RealTimeRate = 5.0f;
    window->close();
    EXPECT_DOUBLE_EQ(store.value("RealTimeRate").toDouble(), 5.0);
}

TEST_F(MainWindowTest, ClosingAsksEveryChildAndClosesNoneWhenOneRefuses) {
    // 7 is no index in the port list, so finding it again after the refused close proves that
    // nothing was saved. The close that succeeds replaces it with 1, the port where the meter was
    // found.
    store.setValue("LastConnectedPort", 7);
    start();
    auto *refusing = new ChildWithChanges(false);
    auto *later = new ChildWithChanges(true);
    for (QWidget *child : {static_cast<QWidget *>(refusing), static_cast<QWidget *>(later)}) {
        mdiArea()->addSubWindow(child)->setAttribute(Qt::WA_DeleteOnClose);
        child->show();
    }
    EXPECT_FALSE(window->close());
    EXPECT_EQ(refusing->asked, 1);
    EXPECT_EQ(mdiArea()->subWindowList().size(), 4); // with the real-time graph
    EXPECT_NE(panel(), nullptr);
    EXPECT_TRUE(port->isOpen());
    EXPECT_EQ(store.value("LastConnectedPort").toInt(), 7);

    // Answered the other way, every child has agreed before the program ends.
    refusing->allow = true;
    EXPECT_TRUE(window->close());
    EXPECT_EQ(refusing->asked, 2);
    // Two questions to the first child but one to the second: the first attempt stopped at the
    // refusal and did not go on to the later window.
    EXPECT_EQ(later->asked, 1);
    EXPECT_FALSE(port->isOpen());
    EXPECT_EQ(store.value("LastConnectedPort").toInt(), 1);
}

TEST_F(MainWindowTest, StaleRememberedPortIsNamedAndNotSavedAgain) {
    store.setValue("LastConnectedPort", 5); // an adapter unplugged since the last run
    // With no meter answering, the search cannot pick a port, so the remembered index decides. 5
    // is beyond the list, and the first port is used and saved in its place.
    meter.faults().unplugged = true;
    start();
    EXPECT_EQ(statusText(0), "/dev/ttyA");
    EXPECT_EQ(statusText(1), "Off Connection");
    EXPECT_EQ(portBox()->currentText(), "/dev/ttyA");
    window->close();
    EXPECT_EQ(store.value("LastConnectedPort").toInt(), 0);
}

TEST_F(MainWindowTest, OpeningThePortBoxListsAdaptersPluggedInSinceTheStart) {
    start();
    ASSERT_EQ(portBox()->currentText(), "/dev/ttyB");
    // The new list lacks /dev/ttyB, which the link still has open. The box must keep it among the
    // items and selected, because opening the list is not a choice of port.
    systemPorts = {"/dev/ttyUSB0", "/dev/ttyA"}; // the meter's port has gone away
    portBox()->showPopup();
    EXPECT_EQ(portBoxItems(), (QStringList{"/dev/ttyUSB0", "/dev/ttyB", "/dev/ttyA"}));
    EXPECT_EQ(portBox()->currentText(), "/dev/ttyB");
    portBox()->hidePopup();
    EXPECT_EQ(port->deviceName(), "/dev/ttyB");
    EXPECT_TRUE(port->isOpen());
}

TEST_F(MainWindowTest, NewPortChoiceIsRememberedAtTheNextStart) {
    start();
    // The meter was found on index 1, so a stored 0 can only come from this choice.
    emit portBox()->activated(0);
    window->close();
    EXPECT_EQ(store.value("LastConnectedPort").toInt(), 0);
    window.reset();

    // Next start finds no meter: the remembered port is selected.
    meter.faults().unplugged = true;
    start();
    EXPECT_EQ(statusText(1), "Off Connection");
    EXPECT_EQ(portBox()->currentIndex(), 0);
    EXPECT_EQ(statusText(0), "/dev/ttyA");
    EXPECT_TRUE(onPanel("lblNoConnection")->isVisible());
}

TEST_F(MainWindowTest, SplashShowsTheSearchAndClosesAfterIt) {
    // A QPointer turns null if the splash deletes itself on closing, which lets the last check
    // accept a deleted splash as well as a hidden one.
    QPointer<TfrmAbout> splash = new TfrmAbout;
    splash->showAsSplash();
    MainWindowSetup setup = prepare();
    setup.documentsFolder.clear();
    setup.listPorts = nullptr;
    setup.splash = splash;
    window = std::make_unique<TfrmMain>(std::move(setup));
    EXPECT_EQ(splash->windowTitle(), "About Acoutrak For Sound Level Meter");
    EXPECT_EQ(ui<QLabel>(splash.data(), "Label2")->text(), "4.9.0.0");
    // isHidden() tells that the button itself was hidden, whatever the state of its parents.
    EXPECT_TRUE(ui(splash.data(), "BitBtn1")->isHidden());
    window->show();
    QApplication::processEvents();

    // The search blocks the event loop: what the user sees of the status
    // line is what it paints at once.
    struct PaintedTexts : QObject {
        QStringList texts;
        // Notes the label's text at each paint and drops repeats in a row, since one text may be
        // painted several times. Returning false lets the paint go on. The cast holds because the
        // filter is installed on a QLabel only.
        bool eventFilter(QObject *watched, QEvent *event) override {
            if (event->type() != QEvent::Paint)
                return false;
            const QString text = static_cast<QLabel *>(watched)->text();
            if (texts.isEmpty() || texts.last() != text)
                texts << text;
            return false;
        }
    } painted;
    // Installed after the pending events have run, so paints from before the search stay out of
    // the list.
    ui<QLabel>(splash.data(), "Label4")->installEventFilter(&painted);
    window->FormShow();
    EXPECT_EQ(painted.texts,
              (QStringList{"Initializing COM Port ...", "Searching Meter on /dev/ttyA",
                           "Searching Meter on /dev/ttyB", ""}));
    QApplication::processEvents();
    EXPECT_TRUE(splash.isNull() || !splash->isVisible());
}

} // namespace

TEST_F(MainWindowTest, HourglassLastsUntilTheOutermostBusyScopeEnds) {
    start();
    {
        const lx742::BusyCursor recall(*window);
        {
            // The recall quiesces the link, which shows the hourglass too.
            const lx742::BusyCursor quiesce(*window);
        }
        // The inner scope has ended, yet the hourglass must still be there. An assertion, because
        // the next line dereferences the cursor.
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
