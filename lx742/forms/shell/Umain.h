#pragma once

#include "forms/common/Workspace.h"
#include "forms/shell/PortComboBox.h"
#include "link/LinkObserver.h"
#include "session/ProgramState.h"

#include <QMainWindow>
#include <QPointer>
#include <QVector>
#include <functional>
#include <memory>

class CaptionlessSubWindow;
class HelpWindow;
class QAction;
class QComboBox;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QSettings;
class QToolBar;
class QToolButton;
class TfrmAbout;
class TfrmPanel;
class TfrmGraph;
class RealTimeCommands;
class DataLoggerCommands;
class OpenSaveCommands;
class ListCommands;
class PrintCommands;
class ServiceCommands;
class NoiseFiguresCommands;

namespace lx742 {
class MeterSession;
class Platform;
} // namespace lx742

// What the main window is built with: the program-wide state and the system's
// pieces in the program, the virtual ones in tests. Session and program state
// outlive the window.
struct MainWindowSetup {
    lx742::MeterSession *session = nullptr;
    lx742::ProgramState *program = nullptr;
    QStringList ports; // the port list, in search order
    // The system's ports as they are now, when the user opens the port box.
    std::function<QStringList()> listPorts;
    QSettings *store = nullptr; // where the settings live
    QString documentsFolder;    // the user's documents folder, empty when unknown
    QString helpFolder;         // where the help page lies
    QPointer<TfrmAbout> splash; // the splash, while it is shown
    bool service = false;       // the Setup and Cali items are shown
};

// The MDI main window: menus, tool bar, status bar, and the digit images. It
// shows the session's state in the status bar, decides in updateMenus() which
// commands are available, and is the workspace the commands open windows in.
class TfrmMain : public QMainWindow, public lx742::LinkObserver, public Workspace {
    Q_OBJECT
public:
    static constexpr const char *ModelWord = lx742::ProgramState::ModelWord;

    explicit TfrmMain(MainWindowSetup setup, QWidget *parent = nullptr);
    ~TfrmMain() override;

    // Start-up after the window is shown: folder, panel, meter search, stream.
    void FormShow();
    // Files from the command line or the desktop, each opened as File > Open
    // opens it by its kind; the window comes to the front.
    void openFiles(const QStringList &files);

    lx742::MeterSession &session() { return *session_; }
    RealTimeCommands &realTime() { return *realTime_; }
    DataLoggerCommands &dataLoggerCommands() { return *dataLogger_; }
    // Settings, conventions, data folder: handed to the windows that need them.
    lx742::ProgramState &program() { return *program_; }
    // The LCD digits 0..15 the control panel draws with.
    const QVector<QPixmap> &digitImages() const { return DigitImages; }

    // LinkObserver
    void linkChanged() override;
    void searchingPort(const QString &port) override;
    void streamStarting() override;
    void framesCounted() override;
    void busyChanged(bool busy) override;

    // Workspace
    TfrmGraph *newGraphWindow(const QString &caption, GraphRole role) override;
    void addWindow(WorkspaceWindow &window) override;
    void showWindow(QWidget *window) override;
    void activateChildWindow(QWidget *window) override;
    QWidget *activeChildWindow() const override;
    void placeWindow(QWidget *window, const QRect &rect) override;
    QSize areaSize() const override;
    QWidget *dialogParent() override { return this; }
    void saveWindow(QWidget *window) override;

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void Exit1Click();
    void ControlPanel1Click();
    void RealTimeGraph1Click();
    void Tile1Click();
    void Cascade1Click();
    void Contents1Click();
    void About1Click();
    void ComboBoxDeviceNameChange(int index);
    void Open1Click();
    void Save1Click();
    void LoadData1Click();
    void EraseMemory1Click();
    void RECALL1Click();
    // Commands whose windows and exchanges come with later work.
    void btnPrintClick();
    void ExportPicture1Click();
    void ExportReport1Click();
    void PrintReport1Click();
    void PrinterSetup1Click();
    void Setup1Click();
    void Cali1Click();
    void btnRunClick();
    void btnStopClick();
    void btnOutputToGraphClick();
    void NoiseFigures1Click();

private:
    void FormCreate();
    void buildToolBar();
    void buildMenus();
    void buildFileMenu();
    // Real Time, Data Logger and RECALL.
    void buildMeterMenus();
    // View, Window and Help.
    void buildViewMenus();
    // A menu of the menu bar, and an item of menu that handler answers.
    QMenu *topMenu(const char *name, const QString &caption);
    QAction *menuItem(QMenu *menu, const char *name, const QString &caption,
                      void (TfrmMain::*handler)());
    void buildStatusBar();
    void fillWindowMenu();
    void fillRecentFilesMenu();
    // The enabled state of every menu item and tool button, from the link's
    // and the recording's state and the active window.
    void updateMenus();
    // The part of the workspace Tile and Cascade lay children in; takes the
    // control panel, which keeps its place, out of children.
    QRect arrangeArea(QList<QMdiSubWindow *> &children) const;
    void childActivated(QMdiSubWindow *frame);
    // The window Save, printing and the exports act on: the one last worked
    // in that has something to save (a graph, a reading list, a capture
    // window), so that a click on the control panel, the meter's remote,
    // leaves them with the window the user works in. Null when there is none.
    QWidget *documentWindow() const;
    TfrmPanel *openPanel();
    void panelClosed();
    // The status bar's texts and the panel's "No Connection" from the link's state.
    void updateStatus();
    void showPortList();

    TfrmPanel *PanelWindow = nullptr;
    QMdiArea *mdiArea;

    QVector<QPixmap> DigitImages;

    // Tool bar.
    QToolBar *Panel1;
    QToolButton *SpeedButton1, *SpeedButton2, *btnPrint, *btnDataLogger, *btnOutputToGraph, *btnRun,
        *btnStop, *SpeedButton8;
    PortComboBox *ComboBoxDeviceName;
    QLabel *Label1; // hidden diagnostics: checksum errors / frames framed
    // Status bar panels.
    QLabel *StatusPanel0, *StatusPanel1;
    // Menus.
    QMenu *File1, *RealTime1, *DataLogger1, *View1, *Window1, *Help1;
    QAction *ExportPicture1, *ExportReport1, *PrintReport1;
    QAction *Open1, *Save1, *Print1, *PrinterSetup1, *Exit1, *Run1, *Stop1, *LoadData1,
        *EraseMemory1, *Setup1, *Cali1, *RECALL1, *ControlPanel1, *RealTimeGraph1, *Tile1,
        *Cascade1, *Contents1, *About1, *NoiseFigures1;
    QMenu *RecentFiles1; // the last files opened or saved, under File

    lx742::Platform &platform_;
    QSettings *store_;
    QString documentsFolder_;
    QString helpFolder_;
    QPointer<TfrmAbout> splash_;
    QPointer<TfrmAbout> about_;
    QPointer<HelpWindow> help_; // the help page, when no browser showed it
    std::function<QStringList()> listPorts_;
    CaptionlessSubWindow *panelFrame_ = nullptr;
    lx742::ProgramState *program_;
    lx742::MeterSession *session_;
    RealTimeCommands *realTime_ = nullptr;
    DataLoggerCommands *dataLogger_ = nullptr;
    std::unique_ptr<ListCommands> lists_;
    std::unique_ptr<OpenSaveCommands> openSave_;
    std::unique_ptr<PrintCommands> printing_;
    std::unique_ptr<NoiseFiguresCommands> noiseFigures_;
    ServiceCommands *service_ = nullptr;
    bool serviceShown_ = false;
    // "Output Tabular to graph" is offered from the moment a reading list is
    // the active window until a graph or the control panel is.
    bool outputToGraphOffered_ = false;
    int busyDepth_ = 0;
    bool busyShown_ = false;
};
