// The status bar and the availability of commands, as the user sees them in
// the real menus, tool bar and panel while the link's state changes.
#include "forms/common/FileDialogs.h"
#include "forms/panel/KeyArea.h"
#include "forms/panel/Upanel.h"
#include "forms/shell/MainWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>
#include <optional>

namespace {

class StatusAndMenusTest : public MainWindowTest {
protected:
    QAction *menuItem(const QString &menu, const QString &item) {
        for (QAction *m : window->menuBar()->actions()) {
            if (m->text() != menu)
                continue;
            if (item.isEmpty())
                return m;
            for (QAction *a : m->menu()->actions())
                if (a->text() == item)
                    return a;
        }
        ADD_FAILURE() << "no menu item " << menu.toStdString() << " > " << item.toStdString();
        return nullptr;
    }
    QToolButton *toolButton(const char *name) {
        return window->findChild<QToolButton *>(name);
    }
    // Each command's menu item beside its tool button: the pair must agree.
    struct Pair {
        const char *menu, *item, *button;
    };
    static constexpr Pair kPairs[] = {
        {"Real Time", "Run", "btnRun"},
        {"Real Time", "Stop", "btnStop"},
        {"&Data Logger", "", "btnDataLogger"},
    };
    // For each pair: enabled, after checking that menu item and button agree.
    QList<bool> available() {
        QList<bool> result;
        for (const Pair &p : kPairs) {
            QAction *item = menuItem(p.menu, p.item);
            QToolButton *button = toolButton(p.button);
            if (!item || !button)
                return {};
            EXPECT_EQ(item->isEnabled(), button->isEnabled()) << p.button;
            result << item->isEnabled();
        }
        return result;
    }
};

TEST_F(StatusAndMenusTest, MenuItemsFollowTheLinkAsTheirToolButtonsDo) {
    start();
    // Run, Stop, Data Logger.
    EXPECT_EQ(available(), (QList<bool>{true, false, true}));

    meter.faults().unplugged = true;
    platform.advance(4000);
    ASSERT_EQ(statusText(1), "No Connection");
    EXPECT_EQ(available(), (QList<bool>{false, false, false}));

    meter.faults().unplugged = false;
    platform.advanceUntil([&] { return statusText(1) == "On Connection"; }, 10000);
    ASSERT_EQ(statusText(1), "On Connection");
    EXPECT_EQ(available(), (QList<bool>{true, false, true}));
}

TEST_F(StatusAndMenusTest, StatusNamesThePortInUseOrWhyNoneCouldBeOpened) {
    using Kind = PortError::Kind;
    struct Case {
        QStringList ports;
        QList<std::optional<Kind>> failures; // per port, none: it opens
        QString port;                        // what the first panel shows
    };
    const QString hint = "No permission to open %1: join the dialout group";
    const QList<Case> cases = {
        // A port refused for permission is left out while another one opens.
        {{"/dev/ttyP", "/dev/ttyA"}, {Kind::PermissionDenied, std::nullopt}, "/dev/ttyA"},
        {{"/dev/ttyP"}, {Kind::PermissionDenied}, hint.arg("/dev/ttyP")},
        // Gone is no question of permission; held by another program is said.
        {{"/dev/ttyGone"}, {Kind::OpenFailed}, "No serial port"},
        {{"/dev/ttyBusy"}, {Kind::InUse}, "/dev/ttyBusy is in use by another program"},
        {{"/dev/ttyBusy", "/dev/ttyP"},
         {Kind::InUse, Kind::PermissionDenied},
         hint.arg("/dev/ttyP")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ports.join(" ").toStdString());
        meter.faults().unplugged = true;
        MainWindowSetup setup = prepare(c.ports);
        for (int i = 0; i < c.ports.size(); ++i) {
            if (c.ports[i] == "/dev/ttyA")
                continue;
            port->addDevice(c.ports[i], &nothing);
            port->failOpen(c.failures[i], c.ports[i]);
        }
        window = std::make_unique<TfrmMain>(std::move(setup));
        window->show();
        window->FormShow();
        EXPECT_EQ(statusText(0), c.port);
        EXPECT_EQ(statusText(1), "Off Connection");
        // The watchdog then misses the meter; the port or the reason stays named.
        platform.advance(4000);
        EXPECT_EQ(statusText(0), c.port);
        EXPECT_EQ(statusText(1), "No Connection");
        window.reset();
    }
}

TEST_F(StatusAndMenusTest, APanelOpenedWithoutAMeterShowsNoConnection) {
    start();
    QTest::mouseClick(onPanel<KeyArea>("btnPower"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(panel(), nullptr);
    meter.faults().unplugged = true;
    platform.advance(4000);
    ASSERT_EQ(statusText(1), "No Connection");

    menuItem("&View", "&Control Panel")->trigger();
    ASSERT_NE(panel(), nullptr);
    EXPECT_TRUE(onPanel("lblNoConnection")->isVisible());
}

TEST_F(StatusAndMenusTest, SaveTakesTheWindowLastWorkedInWhileTheProgramHasNoFocus) {
    start();
    QList<FileDialogRequest> asked;
    setFileDialogAnswerer([&](const FileDialogRequest &request) {
        asked << request;
        return QString(); // the user cancels
    });
    // The program loses the focus (to another program, or to none after a
    // dialog closes without a window manager); the real-time graph stays the
    // one the user worked in.
    auto *area = window->findChild<QMdiArea *>("ClientArea");
    QEvent deactivate(QEvent::ApplicationDeactivate);
    QApplication::sendEvent(qApp, &deactivate);
    ASSERT_EQ(area->activeSubWindow(), nullptr);

    window->findChild<QAction *>("Save1")->trigger();
    setFileDialogAnswerer(nullptr);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].defaultSuffix, "GHF");
}

} // namespace
