/*
 * Gives the service window tests a session that is already connected, and helpers that open the
 * setup window, press its buttons, type into it and read its labels and grid. The constructor
 * installs the recorders and the event pump, then builds the port, the session and the link, and
 * makes ServiceCommands last. A test acts through the window and then checks three sides: the
 * recorded messages and questions, what the meter heard or stored, and whether the link was handed
 * back.
 */
#pragma once

// The service windows on a connected session, on virtual time, with the
// simulated meter behind the port; the windows live in an MDI area of their
// own and messages go to a recorder.

#include "SimulatedMeter.h"
#include "SimulatedPort.h"
#include "VirtualPlatform.h"
#include "forms/ControlByName.h"
#include "forms/common/Messages.h"
#include "forms/common/Workspace.h"
#include "forms/service/ServiceCommands.h"
#include "forms/service/Usetup.h"
#include "session/MeterSession.h"
#include "session/MeterSessionParts.h"
#include "session/ProgramState.h"
#include "support/ConnectedSession.h"
#include "support/HookedPlatform.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace lx742;
using namespace lx742::sim;

// The workspace of the main window, reduced to its area of child windows.
class AreaWorkspace : public Workspace {
public:
    QMdiArea area;
    TfrmGraph *newGraphWindow(const QString &, GraphRole) override { return nullptr; }
    void addWindow(WorkspaceWindow &window) override { window.showIn(area); }
    void showWindow(QWidget *window) override {
        // The workspace is given the inner widget, but minimising is a state of the QMdiSubWindow
        // frame around it, so the frame is what gets restored.
        if (auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
            frame->showNormal();
    }
    void activateChildWindow(QWidget *window) override {
        area.setActiveSubWindow(qobject_cast<QMdiSubWindow *>(window->parentWidget()));
    }
    QWidget *activeChildWindow() const override {
        return area.activeSubWindow() ? area.activeSubWindow()->widget() : nullptr;
    }
    void placeWindow(QWidget *, const QRect &) override {}
    QSize areaSize() const override { return area.size(); }
    QWidget *dialogParent() override { return &area; }
    void saveWindow(QWidget *) override {}
};

class ServiceWindowTest : public ::testing::Test {
protected:
    static constexpr const char *kPortName = "/dev/ttyB";

    ServiceWindowTest() {
        setMessageRecorder([this](const QString &text) { messages << text; });
        // The answer is read when the question comes, so a test can change it between clicks.
        setQuestionAnswerer([this](const QString &text) {
            questions << text;
            return answer;
        });
        platform.setWindowEventPump([] { QCoreApplication::processEvents(); });
        meter.setWander(false);
        auto owned = std::make_unique<SimulatedPort>(platform, &meter, kPortName);
        // The session takes ownership in the next step; this plain pointer stays valid only as
        // long as the session lives.
        port = owned.get();
        session = std::make_unique<MeterSession>(platform, std::move(owned));
        test::connectSession(*session, *port, meter, platform, kPortName);
        workspace.area.resize(900, 700);
        workspace.area.show();
        commands = std::make_unique<ServiceCommands>(program, *session, workspace);
    }
    ~ServiceWindowTest() override {
        setMessageRecorder(nullptr);
        setQuestionAnswerer(nullptr);
    }

    TfrmSetup *setupWindow() { return commands->SetupWindow(); }
    TfrmSetup *openSetup() {
        commands->Setup1Click();
        // Throwing ends the test as failed here, so callers can use the returned window without a
        // null check.
        if (!setupWindow())
            throw std::runtime_error("no setup window");
        return setupWindow();
    }
    void click(const char *name) { ui<QPushButton>(setupWindow(), name)->click(); }
    QString text(const char *label) { return ui<QLabel>(setupWindow(), label)->text(); }
    void typeInto(const char *name, const QString &typed) {
        QLineEdit *edit = ui<QLineEdit>(setupWindow(), name);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, typed);
    }
    QString cell(int row, int column) {
        const QTableWidgetItem *item = ui<QTableWidget>(setupWindow(), "Grid1")->item(row, column);
        return item ? item->text() : QString();
    }
    int gridRows() { return ui<QTableWidget>(setupWindow(), "Grid1")->rowCount(); }
    bool linkGivenBack() {
        // A finished action must leave three things behind: the port no longer owned, the main
        // timer running and the receive handler installed.
        return !session->link().PortOwned && parts(*session).mainTimer().isActive() &&
               bool(parts(*session).port().rxHandler());
    }
    // Lets the meter hear what went out last.
    void settle() {
        platform.advance(20);
        meter.advanceTo(platform.tickMs());
    }
    int heard(std::uint8_t code) {
        settle();
        // Counts over the meter's whole list, so a test takes the number before an action and
        // compares it afterwards.
        int n = 0;
        for (const CommandPacket &p : meter.heard())
            n += p.code() == code;
        return n;
    }
    std::optional<CommandPacket> heardAfter(const CommandPacket &before) {
        settle();
        const auto &all = meter.heard();
        // Finds the first packet equal to before and returns its successor. Writing the bound as i
        // + 1 keeps an empty list from underflowing, and a match in the last place gives nullopt.
        for (std::size_t i = 0; i + 1 < all.size(); ++i)
            if (all[i] == before)
                return all[i + 1];
        return std::nullopt;
    }
    // A memory with two data sets' worth of bytes up to end; the bytes as they were.
    QByteArray recordUpTo(int end) {
        QByteArray image(LoggerMemory::kLoggerSize, 0);
        // Data starts at 1024 and includes the byte at end, which must stay below kLoggerSize. The
        // pattern varies with the address, so moved or lost bytes show up in a comparison.
        for (int a = 1024; a <= end; ++a)
            image[a] = char((a * 5 + a / 256) & 0xFF);
        image[10] = 2;
        // The end address is stored high byte first: 0x3000 becomes 00 30 00.
        image[11] = char(end >> 16);
        image[12] = char(end >> 8);
        image[13] = char(end & 0xFF);
        image[15] = 0x02;
        meter.memory().loadImage(image);
        return image;
    }

    // Declared before program, whose initialiser asks it for paths.
    QTemporaryDir dir;
    test::HookedPlatform platform;
    SimulatedMeter meter;
    SimulatedPort *port = nullptr;
    std::unique_ptr<MeterSession> session;
    ProgramState program{Conventions::fromLocale(QLocale::system()),
                         {dir.filePath("program"), dir.filePath("appdata")}};
    AreaWorkspace workspace;
    // Declared after the program state, session and workspace it was given, so it is destroyed
    // before them.
    std::unique_ptr<ServiceCommands> commands;
    QStringList messages;
    QStringList questions;
    Answer answer = Answer::No; // what the user answers to a question
};
