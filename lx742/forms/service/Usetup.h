#pragma once

#include "forms/common/Workspace.h"
#include "service/SetupExchanges.h"

#include <QPointer>
#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TfrmInfo;

namespace lx742 {
struct Conventions;
class MeterSession;
class ProgramState;
} // namespace lx742

// The "Data Logger Setup" window: sets the meter's clock and recording
// interval, erases its memory, reads its information and tests its memory,
// or runs all of these in one go. The exchanges are the core's; this window
// shows their outcomes and the memory test's log.
class TfrmSetup : public QWidget, public WorkspaceWindow, private lx742::SetupReport {
    Q_OBJECT
public:
    TfrmSetup(lx742::MeterSession &session, const lx742::ProgramState &program,
              Workspace &workspace, QWidget *parent = nullptr);
    ~TfrmSetup() override;

    // Puts the window into the area, centred, and shows it.
    QMdiSubWindow *showIn(QMdiArea &area) override;

    // The meter's date in the program's date order (1 day, month, year; 2 or
    // any other month, day, year; 3 year, month, day; 4 year, day, month)
    // joined by its date separator, two blanks, then the meter's time.
    static QString meterTimeText(const std::array<std::uint8_t, 8> &clock, int dateOrder,
                                 const QString &dateSep);

private:
    // The window's parts, made in the order the keyboard visits them.
    void buildIntervalBox();
    void buildInformationBox();
    void buildGrid();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    // Another exchange holds the port: the buttons do nothing meanwhile. A
    // recording meter is refused with a message.
    bool refused();
    // The question before an erase; true when the user answered Yes.
    bool eraseConfirmed();
    void clearInformation();

    // SetupReport
    void stage(lx742::SetupStage stage) override;
    void information(const lx742::MeterInformation &info) override;
    void memoryTestStarted() override;
    void memoryTestLogged(const QByteArray &reply, qint64 elapsedMs) override;
    void memoryTestLeftOut(int address) override;
    void memoryTestHeaderDamaged(int endAddress) override;
    // A line of text in the log, across the byte columns.
    void logNote(const QString &note);

    lx742::MeterSession &session_;
    const lx742::ProgramState &program_;
    const lx742::Conventions &conventions_;
    Workspace &workspace_;
    QPointer<TfrmInfo> frmInfo_;

    QPushButton *Button1, *Button2, *Button3, *Button4, *Button5;
    QGroupBox *GroupBox1, *GroupBox2;
    QLineEdit *edtInt1, *edtInt2;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7;
    QLabel *lblVer, *lblMeterTime, *lblInt, *lblDataSets, *lblMemoryAvailable, *lblMemTest;
    QTableWidget *Grid1;
};
