#include "forms/service/ServiceCommands.h"

#include "forms/common/Workspace.h"
#include "forms/service/Ucali.h"
#include "forms/service/Usetup.h"
#include "service/Calibration.h"
#include "session/MeterSession.h"
#include "session/ProgramState.h"

ServiceCommands::ServiceCommands(lx742::ProgramState &program, lx742::MeterSession &session,
                                 Workspace &workspace, QObject *parent)
    : QObject(parent), program_(program), session_(session), workspace_(workspace) {}

TfrmSetup *ServiceCommands::SetupWindow() const {
    return frmSetup_;
}

void ServiceCommands::Setup1Click() {
    if (frmSetup_) {
        workspace_.showWindow(frmSetup_);
        return;
    }
    frmSetup_ = new TfrmSetup(session_, program_, workspace_);
    workspace_.addWindow(*frmSetup_);
}

void ServiceCommands::Cali1Click() {
    // The watchdog rests while the dialog is open and starts again however
    // it closes; while another exchange holds the port, nothing opens.
    const std::unique_ptr<lx742::Calibration> calibration = session_.startCalibration();
    if (!calibration)
        return;
    TfrmCali frmCali(*calibration, workspace_.dialogParent());
    frmCali.exec();
}
