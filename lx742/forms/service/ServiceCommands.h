#pragma once

#include <QObject>
#include <QPointer>

class TfrmSetup;
class Workspace;

namespace lx742 {
class MeterSession;
class ProgramState;
} // namespace lx742

// The service items of the Data Logger menu: the setup window and the
// calibration dialog.
class ServiceCommands : public QObject {
    Q_OBJECT
public:
    ServiceCommands(lx742::ProgramState &program, lx742::MeterSession &session,
                    Workspace &workspace, QObject *parent = nullptr);

    TfrmSetup *SetupWindow() const;

    // The setup window, restored when it exists, else created.
    void Setup1Click();
    // The calibration dialog, modal; the watchdog rests until it closes.
    void Cali1Click();

private:
    lx742::ProgramState &program_;
    lx742::MeterSession &session_;
    Workspace &workspace_;
    QPointer<TfrmSetup> frmSetup_;
};
