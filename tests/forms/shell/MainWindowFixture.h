#pragma once

// A main window on virtual time with nothing on /dev/ttyA and the simulated
// meter on /dev/ttyB; messages and questions go to recorders.

#include "SimulatedMeter.h"
#include "SimulatedPort.h"
#include "VirtualPlatform.h"
#include "forms/ControlByName.h"
#include "forms/common/Messages.h"
#include "forms/panel/Upanel.h"
#include "forms/shell/Umain.h"
#include "session/MeterSession.h"
#include "session/ProgramState.h"
#include "support/ScriptedDevice.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace lx742;
using namespace lx742::sim;

class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest() : store(dir.filePath("settings.ini"), QSettings::IniFormat) {
        setMessageRecorder([this](const QString &text) { messages << text; });
        meter.setWander(false);
        // As in the program, the platform's pump runs the window events too.
        platform.setWindowEventPump([] { QCoreApplication::processEvents(); });
    }
    ~MainWindowTest() override { setMessageRecorder(nullptr); }

    // The session and program state the program would make, with nothing on
    // /dev/ttyA and the meter on /dev/ttyB, and a setup that hands them over.
    MainWindowSetup prepare(QStringList ports = {"/dev/ttyA", "/dev/ttyB"}) {
        auto owned = std::make_unique<SimulatedPort>(platform, &nothing, "/dev/ttyA");
        port = owned.get();
        port->addDevice("/dev/ttyB", &meter);
        session = std::make_unique<MeterSession>(platform, std::move(owned));
        MainWindowSetup setup;
        setup.session = session.get();
        setup.program = &program;
        setup.ports = std::move(ports);
        setup.store = &store;
        setup.documentsFolder = dir.path();
        setup.listPorts = [this] { return systemPorts; };
        return setup;
    }
    // Builds the main window on virtual time and runs its start-up.
    void start(QStringList ports = {"/dev/ttyA", "/dev/ttyB"}) {
        window = std::make_unique<TfrmMain>(prepare(std::move(ports)));
        window->show();
        window->FormShow();
    }
    // The main window's controls by their design names.
    QAction *action(const char *name) { return ui<QAction>(window, name); }
    QMenu *menu(const char *name) { return ui<QMenu>(window, name); }
    QToolButton *button(const char *name) { return ui<QToolButton>(window, name); }
    PortComboBox *portBox() { return ui<PortComboBox>(window, "ComboBoxDeviceName"); }
    // The tool bar's hidden diagnostics line (the panel has a key of that name too).
    QLabel *diagnostics() { return ui<QLabel>(ui<QToolBar>(window, "Panel1"), "Label1"); }
    QString statusText(int panel) {
        return ui<QLabel>(window, panel == 0 ? "StatusPanel0" : "StatusPanel1")->text();
    }
    QMdiArea *mdiArea() { return ui<QMdiArea>(window, "ClientArea"); }
    QStringList portBoxItems() {
        QStringList items;
        for (int i = 0; i < portBox()->count(); ++i)
            items << portBox()->itemText(i);
        return items;
    }
    // The control panel the user sees; a closed one lingers hidden until it is deleted.
    TfrmPanel *panel() {
        for (TfrmPanel *p : window->findChildren<TfrmPanel *>())
            if (p->parentWidget() && !p->parentWidget()->isHidden())
                return p;
        return nullptr;
    }
    int heard(std::uint8_t code) const {
        int n = 0;
        for (const CommandPacket &p : meter.heard())
            n += p.code() == code;
        return n;
    }
    // A control of the control panel by its design name.
    template <class T = QLabel> T *onPanel(const QString &name) {
        return ui<T>(panel(), qPrintable(name));
    }
    // Which digit image each LCD position shows (-1: none of them).
    std::array<int, 4> shownDigits() {
        std::array<int, 4> shown{-1, -1, -1, -1};
        for (int pos = 0; pos < 4; ++pos)
            for (int i = 0; i < window->digitImages().size(); ++i)
                if (onPanel(QString("MainD%1").arg(pos + 1))->pixmap().cacheKey() ==
                    window->digitImages()[i].cacheKey())
                    shown[pos] = i;
        return shown;
    }

    QTemporaryDir dir;
    QSettings store;
    VirtualPlatform platform;
    test::ScriptedDevice nothing;
    SimulatedMeter meter;
    SimulatedPort *port = nullptr;
    // The program's folder and the user's application data in the test's own
    // folder: parallel tests never meet each other's template or temporary store.
    ProgramState program{Conventions::fromLocale(QLocale::system()),
                         {dir.filePath("program"), dir.filePath("appdata")}};
    std::unique_ptr<MeterSession> session;
    std::unique_ptr<TfrmMain> window;
    QStringList messages;
    QStringList systemPorts; // what the system lists when the port box opens
};
