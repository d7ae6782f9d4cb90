#include "forms/shell/Umain.h"

#include "forms/common/CaptionlessSubWindow.h"
#include "forms/common/CloseQuery.h"
#include "forms/common/PrintCommands.h"
#include "forms/figures/GraphReport.h"
#include "forms/figures/NoiseFiguresCommands.h"
#include "forms/files/OpenSaveCommands.h"
#include "forms/graph/GraphExport.h"
#include "forms/graph/GraphSaving.h"
#include "forms/graph/Ugraph.h"
#include "forms/list/ListCommands.h"
#include "forms/list/Ulist.h"
#include "forms/logger/DataLoggerCommands.h"
#include "forms/logger/Udatacapture.h"
#include "forms/panel/Upanel.h"
#include "forms/realtime/RealTimeCommands.h"
#include "forms/service/ServiceCommands.h"
#include "forms/shell/HelpWindow.h"
#include "forms/shell/PortComboBox.h"
#include "forms/shell/Uabout.h"
#include "forms/shell/WindowArrangement.h"
#include "session/MeterSession.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QHash>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QSvgRenderer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

QPixmap renderDigit(int index) {
    QPixmap pixmap(17, 28);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QSvgRenderer(QString(":/lcd%1.svg").arg(index)).render(&painter);
    return pixmap;
}

} // namespace

TfrmMain::TfrmMain(MainWindowSetup setup, QWidget *parent)
    : QMainWindow(parent), platform_(setup.session->platform()), store_(setup.store),
      documentsFolder_(setup.documentsFolder), helpFolder_(setup.helpFolder), splash_(setup.splash),
      listPorts_(std::move(setup.listPorts)), program_(setup.program), session_(setup.session),
      serviceShown_(setup.service) {
    Q_INIT_RESOURCE(resources);
    setObjectName("frmMain");
    setWindowTitle(ModelWord);
    // Every window of the program, the MDI children too, carries its icon.
    QApplication::setWindowIcon(QIcon(":/app-icon.svg"));
    session_->setObserver(this);
    realTime_ = new RealTimeCommands(*program_, *session_, *this, this);
    dataLogger_ = new DataLoggerCommands(*program_, *session_, *this, this);
    lists_ = std::make_unique<ListCommands>(*program_, platform_, *this);
    openSave_ =
        std::make_unique<OpenSaveCommands>(*program_, platform_, *this, *dataLogger_, *lists_);
    printing_ = std::make_unique<PrintCommands>(*this);
    noiseFigures_ = std::make_unique<NoiseFiguresCommands>(*program_, *this);
    service_ = new ServiceCommands(*program_, *session_, *this, this);

    mdiArea = new QMdiArea(this);
    mdiArea->setObjectName("ClientArea");
    // The background that holds the child windows shows neither scroll bars nor a border.
    mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mdiArea->setFrameShape(QFrame::NoFrame);
    setCentralWidget(mdiArea);

    buildToolBar();
    buildMenus();
    buildStatusBar();
    connect(realTime_, &RealTimeCommands::stateChanged, this, &TfrmMain::updateMenus);
    connect(mdiArea, &QMdiArea::subWindowActivated, this, &TfrmMain::childActivated);

    FormCreate();
    session_->setPorts(setup.ports);
    updateMenus();
}

TfrmMain::~TfrmMain() {
    if (busyShown_)
        QApplication::restoreOverrideCursor();
    // The real-time commands and the panel go before the session they use.
    delete realTime_;
    realTime_ = nullptr;
    delete dataLogger_;
    dataLogger_ = nullptr;
    delete service_;
    service_ = nullptr;
    session_->decoder().setPanel(nullptr);
    session_->setObserver(nullptr);
    delete mdiArea;
    mdiArea = nullptr;
}

void TfrmMain::FormCreate() {
    // The date conventions were read from the system when the program state was made.
    lx742::Settings &settings = program_->settings;
    if (store_)
        settings = lx742::Settings::read(*store_);
    lx742::LinkState &link = session_->link();
    link.lastConnectedPort = settings.lastConnectedPort;
    link.lastConnectedModel = settings.lastConnectedModel;
    session_->recording().RealTimeRate = settings.realTimeRate;

    DigitImages.clear();
    for (int i = 0; i < 16; ++i)
        DigitImages << renderDigit(i);
}

void TfrmMain::buildToolBar() {
    Panel1 = addToolBar("Panel1");
    Panel1->setObjectName("Panel1");
    Panel1->setMovable(false);
    Panel1->setFloatable(false);
    Panel1->setFixedHeight(36);
    Panel1->toggleViewAction()->setVisible(false);
    setContextMenuPolicy(Qt::NoContextMenu);

    auto button = [this](const char *name, const char *hint, QStyle::StandardPixmap icon,
                         const QString &svg, void (TfrmMain::*handler)()) {
        auto *b = new QToolButton(Panel1);
        b->setObjectName(name);
        b->setToolTip(hint);
        b->setStatusTip(hint);
        b->setIcon(svg.isEmpty() ? style()->standardIcon(icon) : QIcon(svg));
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, handler);
        Panel1->addWidget(b);
        return b;
    };
    SpeedButton1 = button("SpeedButton1", "Open File", QStyle::SP_DialogOpenButton, {},
                          &TfrmMain::Open1Click);
    SpeedButton2 = button("SpeedButton2", "Save to file", QStyle::SP_DialogSaveButton, {},
                          &TfrmMain::Save1Click);
    btnPrint = button("btnPrint", "Print", QStyle::SP_FileDialogDetailedView, {},
                      &TfrmMain::btnPrintClick);
    btnDataLogger = button("btnDataLogger", "Data Logger", QStyle::SP_DriveHDIcon, {},
                           &TfrmMain::LoadData1Click);
    btnOutputToGraph =
        button("btnOutputToGraph", "Output Tabular to graph", QStyle::SP_FileDialogListView, {},
               &TfrmMain::btnOutputToGraphClick);
    btnRun = button("btnRun", "Start Graphing Real Time Data", QStyle::SP_MediaPlay, {},
                    &TfrmMain::btnRunClick);
    btnStop = button("btnStop", "Stop Graphing Real Time Data", QStyle::SP_MediaStop, {},
                     &TfrmMain::btnStopClick);
    SpeedButton8 = button("SpeedButton8", "Help", QStyle::SP_MessageBoxQuestion, {},
                          &TfrmMain::Contents1Click);

    ComboBoxDeviceName = new PortComboBox(Panel1);
    ComboBoxDeviceName->setObjectName("ComboBoxDeviceName");
    ComboBoxDeviceName->setPlaceholderText("ComPort");
    ComboBoxDeviceName->setMinimumContentsLength(14);
    ComboBoxDeviceName->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Only the user's choice changes the port; filling the list does not.
    connect(ComboBoxDeviceName, &QComboBox::activated, this, &TfrmMain::ComboBoxDeviceNameChange);
    connect(ComboBoxDeviceName, &PortComboBox::aboutToShowPopup, this, [this] {
        if (listPorts_)
            session_->refreshPorts(listPorts_());
    });
    Panel1->addWidget(ComboBoxDeviceName);

    Label1 = new QLabel(Panel1);
    Label1->setObjectName("Label1");
    Label1->setVisible(false);
    Panel1->addWidget(Label1)->setVisible(false);
}

void TfrmMain::buildMenus() {
    auto item = [this](QMenu *menu, const char *name, const QString &caption,
                       void (TfrmMain::*handler)()) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    auto menu = [this](const char *name, const QString &caption) {
        QMenu *m = menuBar()->addMenu(caption);
        m->setObjectName(name);
        return m;
    };

    File1 = menu("File1", "&File");
    Open1 = item(File1, "Open1", "&Open", &TfrmMain::Open1Click);
    Open1->setShortcut(QKeySequence::Open);
    Save1 = item(File1, "Save1", "&Save", &TfrmMain::Save1Click);
    Save1->setShortcut(QKeySequence::Save);
    RecentFiles1 = File1->addMenu("Recent &Files");
    RecentFiles1->setObjectName("RecentFiles1");
    connect(RecentFiles1, &QMenu::aboutToShow, this, &TfrmMain::fillRecentFilesMenu);
    // The list changes with every open and save: its item follows when the menu opens.
    connect(File1, &QMenu::aboutToShow, this, &TfrmMain::updateMenus);
    File1->addSeparator();
    ExportPicture1 =
        item(File1, "ExportPicture1", "Export Picture...", &TfrmMain::ExportPicture1Click);
    ExportReport1 = item(File1, "ExportReport1", "Export Report...", &TfrmMain::ExportReport1Click);
    File1->addSeparator();
    Print1 = item(File1, "Print1", "&Print", &TfrmMain::btnPrintClick);
    Print1->setShortcut(QKeySequence::Print);
    PrintReport1 = item(File1, "PrintReport1", "Print Report...", &TfrmMain::PrintReport1Click);
    PrinterSetup1 = item(File1, "PrinterSetup1", "&Printer Setup", &TfrmMain::PrinterSetup1Click);
    File1->addSeparator();
    Exit1 = item(File1, "Exit1", "E&xit", &TfrmMain::Exit1Click);

    RealTime1 = menu("RealTime1", "Real Time");
    Run1 = item(RealTime1, "Run1", "Run", &TfrmMain::btnRunClick);
    Stop1 = item(RealTime1, "Stop1", "Stop", &TfrmMain::btnStopClick);

    DataLogger1 = menu("DataLogger1", "&Data Logger");
    LoadData1 = item(DataLogger1, "LoadData1", "Load Data", &TfrmMain::LoadData1Click);
    EraseMemory1 = item(DataLogger1, "EraseMemory1", "Erase Memory", &TfrmMain::EraseMemory1Click);
    Setup1 = item(DataLogger1, "Setup1", "Setup", &TfrmMain::Setup1Click);
    Cali1 = item(DataLogger1, "Cali1", "Cali", &TfrmMain::Cali1Click);
    // Service items: hidden unless the program was started with --service.
    Setup1->setVisible(serviceShown_);
    Cali1->setVisible(serviceShown_);

    RECALL1 = menuBar()->addAction("RECALL");
    RECALL1->setObjectName("RECALL1");
    connect(RECALL1, &QAction::triggered, this, &TfrmMain::RECALL1Click);

    View1 = menu("View1", "&View");
    ControlPanel1 = item(View1, "ControlPanel1", "&Control Panel", &TfrmMain::ControlPanel1Click);
    RealTimeGraph1 =
        item(View1, "RealTimeGraph1", "Real Time &Graph", &TfrmMain::RealTimeGraph1Click);
    for (QAction *a : {ControlPanel1, RealTimeGraph1}) {
        a->setCheckable(true);
        a->setChecked(true);
    }
    View1->addSeparator();
    NoiseFigures1 =
        item(View1, "NoiseFigures1", "Noise &Figures...", &TfrmMain::NoiseFigures1Click);
    connect(View1, &QMenu::aboutToShow, this, &TfrmMain::updateMenus);
    // The check mark follows the window, not the click.
    connect(ControlPanel1, &QAction::triggered, this,
            [this] { ControlPanel1->setChecked(PanelWindow != nullptr); });

    Window1 = menu("Window1", "&Window");
    Tile1 = item(Window1, "Tile1", "&Tile", &TfrmMain::Tile1Click);
    Cascade1 = item(Window1, "Cascade1", "&Cascade", &TfrmMain::Cascade1Click);
    connect(Window1, &QMenu::aboutToShow, this, &TfrmMain::fillWindowMenu);

    Help1 = menu("Help1", "&Help");
    Contents1 = item(Help1, "Contents1", "&Contents", &TfrmMain::Contents1Click);
    Help1->addSeparator();
    About1 = item(Help1, "About1", "&About", &TfrmMain::About1Click);
}

void TfrmMain::fillWindowMenu() {
    // The Window menu lists the child windows after its two commands.
    const QList<QAction *> actions = Window1->actions();
    for (QAction *a : actions)
        if (a != Tile1 && a != Cascade1)
            Window1->removeAction(a), a->deleteLater();
    const QList<QMdiSubWindow *> windows = mdiArea->subWindowList();
    if (!windows.isEmpty())
        Window1->addSeparator();
    // One file open in several windows: "name", "name (2)", ... tell them apart.
    QHash<QString, int> seen;
    int n = 0;
    for (QMdiSubWindow *w : windows) {
        QString name = w->windowTitle();
        if (const int count = ++seen[name]; count > 1)
            name += QString(" (%1)").arg(count);
        name.replace('&', "&&");
        QAction *a = Window1->addAction(QString("&%1 %2").arg(++n).arg(name));
        a->setCheckable(true);
        a->setChecked(w == mdiArea->currentSubWindow());
        connect(a, &QAction::triggered, this, [this, w] {
            w->showNormal();
            mdiArea->setActiveSubWindow(w);
        });
    }
}

void TfrmMain::fillRecentFilesMenu() {
    // Deleted later: the item chosen last time may still be on its way out.
    for (QAction *a : RecentFiles1->actions()) {
        RecentFiles1->removeAction(a);
        a->deleteLater();
    }
    int n = 0;
    for (const QString &file : program_->settings.recentFiles) {
        QString caption = QDir::toNativeSeparators(file);
        caption.replace('&', "&&");
        QAction *a = RecentFiles1->addAction(QString("&%1 %2").arg(++n).arg(caption));
        connect(a, &QAction::triggered, this, [this, file] { openSave_->openRecentFile(file); });
    }
}

void TfrmMain::buildStatusBar() {
    QStatusBar *bar = statusBar();
    bar->setObjectName("StatusBar1");
    bar->setSizeGripEnabled(false);
    StatusPanel0 = new QLabel(bar);
    StatusPanel0->setObjectName("StatusPanel0");
    StatusPanel1 = new QLabel(bar);
    StatusPanel1->setObjectName("StatusPanel1");
    for (QLabel *panel : {StatusPanel0, StatusPanel1}) {
        panel->setMinimumWidth(50);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        bar->addWidget(panel);
    }
}

TfrmPanel *TfrmMain::openPanel() {
    PanelWindow = new TfrmPanel(*session_, DigitImages);
    panelFrame_ = new CaptionlessSubWindow(PanelWindow);
    mdiArea->addSubWindow(panelFrame_);
    panelFrame_->move(0, 0);
    connect(PanelWindow, &TfrmPanel::closed, this, &TfrmMain::panelClosed);
    panelFrame_->show();
    session_->decoder().setPanel(PanelWindow);
    ControlPanel1->setChecked(true);
    updateStatus();
    updateMenus();
    return PanelWindow;
}

void TfrmMain::panelClosed() {
    session_->decoder().setPanel(nullptr);
    PanelWindow = nullptr;
    panelFrame_ = nullptr;
    ControlPanel1->setChecked(false);
}

void TfrmMain::FormShow() {
    program_->prepareDataFolder(documentsFolder_);
    setWindowTitle(ModelWord);
    openPanel();
    if (splash_)
        splash_->showStatus("Initializing COM Port ...");
    session_->startLink();
    if (splash_) {
        splash_->showStatus("");
        splash_->close();
    }
    // The real-time graph beside the control panel, as tall as the panel.
    realTime_->OpenRealTimeGraph();
    QMdiSubWindow *graphFrame = realTime_->frame();
    const int left = panelFrame_ ? panelFrame_->width() : 0;
    const int height = panelFrame_ ? panelFrame_->height() : graphFrame->height();
    graphFrame->setGeometry(left, 0, std::max(mdiArea->width() - left, 200), height);
    mdiArea->setActiveSubWindow(graphFrame);
}

// LinkObserver

void TfrmMain::linkChanged() {
    showPortList();
    updateStatus();
    updateMenus();
}

void TfrmMain::showPortList() {
    const lx742::LinkState &link = session_->link();
    QStringList shown;
    for (int i = 0; i < ComboBoxDeviceName->count(); ++i)
        shown << ComboBoxDeviceName->itemText(i);
    if (shown == link.ports && ComboBoxDeviceName->currentIndex() == link.selectedPort)
        return;
    const QSignalBlocker blocker(ComboBoxDeviceName);
    if (shown != link.ports) {
        ComboBoxDeviceName->clear();
        ComboBoxDeviceName->addItems(link.ports);
    }
    ComboBoxDeviceName->setCurrentIndex(link.selectedPort);
    // The search blocks the event loop: show the port being tried now.
    ComboBoxDeviceName->repaint();
}

void TfrmMain::updateStatus() {
    const lx742::LinkState &link = session_->link();
    QString port;
    QString state;
    switch (link.status) {
    case lx742::LinkStatus::Searching:
        break;
    case lx742::LinkStatus::Connected:
        port = link.portInUse();
        state = "On Connection";
        break;
    case lx742::LinkStatus::Off:
        port = link.portInUse();
        state = "Off Connection";
        break;
    case lx742::LinkStatus::Lost:
        port = link.portText();
        state = "No Connection";
        break;
    }
    if (link.status != lx742::LinkStatus::Searching && link.ports.isEmpty()) {
        // Only when no port could be opened at all is permission or another
        // program worth a word: otherwise the port that did open is named.
        if (!link.permissionDenied.isEmpty())
            port = QString("No permission to open %1: join the dialout group")
                       .arg(link.permissionDenied.join(", "));
        else if (!link.portsBusy.isEmpty())
            port = QString("%1 is in use by another program").arg(link.portsBusy.join(", "));
        else
            port = "No serial port";
    }
    StatusPanel0->setText(port);
    StatusPanel1->setText(state);
    if (PanelWindow)
        PanelWindow->setNoConnectionShown(!link.MeterConnected);
}

void TfrmMain::updateMenus() {
    const lx742::LinkState &link = session_->link();
    const bool connected = link.MeterConnected;
    const bool running = session_->recording().RealTimeRunning;
    // While a long exchange owns the port, nothing else may talk to the meter.
    const bool portFree = !link.PortOwned;
    const bool loggerReachable = link.status != lx742::LinkStatus::Lost && portFree;

    btnRun->setEnabled(connected && !running);
    Run1->setEnabled(connected && !running);
    btnStop->setEnabled(connected && running);
    Stop1->setEnabled(connected && running);
    btnDataLogger->setEnabled(loggerReachable);
    DataLogger1->menuAction()->setEnabled(loggerReachable);
    for (QAction *a : {LoadData1, EraseMemory1, RECALL1, Setup1, Cali1})
        a->setEnabled(portFree);
    ComboBoxDeviceName->setEnabled(portFree);
    if (PanelWindow)
        PanelWindow->setKeysEnabled(portFree);
    btnOutputToGraph->setEnabled(outputToGraphOffered_);
    // A graph's picture and report need a graph.
    const bool graphWorkedIn = qobject_cast<TfrmGraph *>(documentWindow()) != nullptr;
    for (QAction *a : {ExportPicture1, ExportReport1, PrintReport1, NoiseFigures1})
        a->setEnabled(graphWorkedIn);
    RecentFiles1->menuAction()->setEnabled(!program_->settings.recentFiles.isEmpty());
    RealTimeGraph1->setChecked(realTime_ && realTime_->frame());
}

void TfrmMain::childActivated(QMdiSubWindow *frame) {
    // A reading list offers its graph; a graph or the control panel takes the
    // offer back; other windows leave it as it was.
    QWidget *child = frame ? frame->widget() : nullptr;
    if (qobject_cast<TfrmList *>(child))
        outputToGraphOffered_ = true;
    else if (qobject_cast<TfrmGraph *>(child) || qobject_cast<TfrmPanel *>(child))
        outputToGraphOffered_ = false;
    // The noise figures follow the graph the user turns to.
    noiseFigures_->graphActivated(qobject_cast<TfrmGraph *>(child));
    updateMenus();
}

QWidget *TfrmMain::documentWindow() const {
    const QList<QMdiSubWindow *> history =
        mdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto it = history.crbegin(); it != history.crend(); ++it) {
        QWidget *child = (*it)->widget();
        if (qobject_cast<TfrmGraph *>(child) || qobject_cast<TfrmList *>(child) ||
            qobject_cast<TfrmDataCapture *>(child))
            return child;
    }
    return nullptr;
}

void TfrmMain::searchingPort(const QString &port) {
    if (splash_)
        splash_->showStatus("Searching Meter on " + port);
}

void TfrmMain::streamStarting() {
    if (PanelWindow)
        PanelWindow->resetForConnection();
}

void TfrmMain::framesCounted() {
    const lx742::LinkState &link = session_->link();
    Label1->setText(QString("%1/%2").arg(link.ChecksumErrors).arg(link.FramesFramed));
}

void TfrmMain::busyChanged(bool busy) {
    // Busy scopes nest (the recall quiesces the link, which is busy too):
    // the hourglass goes when the outermost one ends.
    busyDepth_ = std::max(0, busyDepth_ + (busy ? 1 : -1));
    const bool wanted = busyDepth_ > 0;
    if (wanted == busyShown_)
        return;
    busyShown_ = wanted;
    if (wanted)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// Commands

void TfrmMain::ComboBoxDeviceNameChange(int index) {
    session_->changePort(index);
}

void TfrmMain::Exit1Click() {
    // The same way out as the close box: every window may keep unsaved data
    // (and the program) open, and the settings are written.
    close();
}

void TfrmMain::ControlPanel1Click() {
    if (PanelWindow) {
        panelFrame_->showNormal();
        mdiArea->setActiveSubWindow(panelFrame_);
        return;
    }
    openPanel();
    session_->display().PanelRefreshAll = true;
}

void TfrmMain::RealTimeGraph1Click() {
    if (QMdiSubWindow *frame = realTime_->frame()) {
        frame->showNormal();
        mdiArea->setActiveSubWindow(frame);
        // The click toggled the check mark; it follows the window.
        updateMenus();
        return;
    }
    realTime_->OpenRealTimeGraph();
}

void TfrmMain::Save1Click() {
    saveWindow(documentWindow());
}

void TfrmMain::saveWindow(QWidget *window) {
    if (openSave_->Save1Click(window))
        realTime_->graphSaved(window);
}

void TfrmMain::Open1Click() {
    openSave_->Open1Click();
}

void TfrmMain::btnPrintClick() {
    printing_->btnPrintClick(documentWindow());
}

void TfrmMain::ExportPicture1Click() {
    if (auto *graph = qobject_cast<TfrmGraph *>(documentWindow()))
        lx742::exportPicture(this, *graph, *program_);
}

void TfrmMain::ExportReport1Click() {
    if (auto *graph = qobject_cast<TfrmGraph *>(documentWindow()))
        lx742::exportReport(this, *graph, *program_);
}

void TfrmMain::PrintReport1Click() {
    if (auto *graph = qobject_cast<TfrmGraph *>(documentWindow()))
        lx742::printReport(this, printing_->printer(), *graph, *program_);
}

void TfrmMain::NoiseFigures1Click() {
    if (auto *graph = qobject_cast<TfrmGraph *>(documentWindow()))
        noiseFigures_->NoiseFigures1Click(graph);
}

void TfrmMain::Setup1Click() {
    service_->Setup1Click();
}

void TfrmMain::Cali1Click() {
    service_->Cali1Click();
}

void TfrmMain::PrinterSetup1Click() {
    printing_->PrinterSetup1Click();
}

void TfrmMain::btnOutputToGraphClick() {
    lists_->btnOutputToGraphClick(activeChildWindow());
}

void TfrmMain::LoadData1Click() {
    dataLogger_->LoadDataLogger();
}

void TfrmMain::EraseMemory1Click() {
    dataLogger_->EraseMemory1Click();
}

void TfrmMain::RECALL1Click() {
    dataLogger_->RecallReadings();
}

void TfrmMain::btnRunClick() {
    realTime_->btnRunClick();
}

void TfrmMain::btnStopClick() {
    realTime_->btnStopClick();
}

// Workspace

TfrmGraph *TfrmMain::newGraphWindow(const QString &caption, GraphRole role) {
    auto *graph =
        new TfrmGraph(role, program_->conventions(), program_->annotations, program_->cursors);
    graph->setWindowTitle(caption);
    graph->setTemplateWritePath(program_->templateWritePath());
    QMdiSubWindow *frame = mdiArea->addSubWindow(graph);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    // Whichever graph closes, the downloaded data sets no longer count as unsaved.
    connect(graph, &TfrmGraph::closed, this,
            [this] { program_->dataLogger.DataLoggerUnsaved = false; });
    frame->show();
    return graph;
}

void TfrmMain::addWindow(WorkspaceWindow &window) {
    window.showIn(*mdiArea);
}

void TfrmMain::showWindow(QWidget *window) {
    if (QWidget *frame = window ? window->parentWidget() : nullptr)
        frame->showNormal();
}

void TfrmMain::activateChildWindow(QWidget *window) {
    if (auto *frame = qobject_cast<QMdiSubWindow *>(window ? window->parentWidget() : nullptr))
        mdiArea->setActiveSubWindow(frame);
}

QWidget *TfrmMain::activeChildWindow() const {
    QMdiSubWindow *active = mdiArea->currentSubWindow();
    return active ? active->widget() : nullptr;
}

void TfrmMain::placeWindow(QWidget *window, const QRect &rect) {
    if (QWidget *frame = window ? window->parentWidget() : nullptr)
        frame->setGeometry(rect);
}

QSize TfrmMain::areaSize() const {
    return mdiArea->size();
}

namespace {

// The children Tile and Cascade arrange: shown and not minimised.
QList<QMdiSubWindow *> arrangedChildren(const QMdiArea &area) {
    QList<QMdiSubWindow *> children;
    for (QMdiSubWindow *child : area.subWindowList(QMdiArea::CreationOrder))
        if (!child->isHidden() && !child->isMinimized())
            children << child;
    return children;
}

// A child never gets smaller than its content allows (a graph's usable
// minimum, the control panel's fixed size); the workspace keeps its size and
// a child larger than its place moves back inside, over its neighbours.
void placeChild(QMdiSubWindow *child, QRect rect, const QRect &area) {
    if (child->isMaximized())
        child->showNormal();
    rect.setSize(rect.size().expandedTo(child->minimumSizeHint()));
    rect.moveRight(std::min(rect.right(), area.right()));
    rect.moveBottom(std::min(rect.bottom(), area.bottom()));
    rect.moveLeft(std::max(rect.left(), area.left()));
    rect.moveTop(std::max(rect.top(), area.top()));
    child->setGeometry(rect);
}

} // namespace

QRect TfrmMain::arrangeArea(QList<QMdiSubWindow *> &children) const {
    // The control panel stays where the user put it, and the others go
    // beside it rather than under it.
    const QRect area = mdiArea->viewport()->rect();
    if (!panelFrame_ || !children.removeOne(panelFrame_))
        return area;
    panelFrame_->raise();
    return lx742::besideWindow(area, panelFrame_->geometry());
}

void TfrmMain::Tile1Click() {
    // Qt's own tiling lets the workspace grow to the children's minimum sizes
    // and so pushes the main window past the screen; the tiles are worked
    // out here within the workspace as it is.
    QList<QMdiSubWindow *> children = arrangedChildren(*mdiArea);
    const QRect area = arrangeArea(children);
    if (children.isEmpty())
        return;
    const int n = int(children.size());
    const int columns = int(std::ceil(std::sqrt(double(n))));
    const int rows = (n + columns - 1) / columns;
    for (int i = 0; i < n; ++i) {
        const int row = i / columns, column = i % columns;
        // The last row shares its width among the children left for it.
        const int inRow = row == rows - 1 ? n - row * columns : columns;
        const int left = area.left() + area.width() * column / inRow;
        const int right = area.left() + area.width() * (column + 1) / inRow;
        const int top = area.top() + area.height() * row / rows;
        const int bottom = area.top() + area.height() * (row + 1) / rows;
        placeChild(children[i], QRect(left, top, right - left, bottom - top), area);
    }
}

void TfrmMain::Cascade1Click() {
    // Each child one caption lower and to the right, all as large as the
    // workspace leaves them (Qt's cascade shrinks graphs to their hints).
    QList<QMdiSubWindow *> children = arrangedChildren(*mdiArea);
    const QRect area = arrangeArea(children);
    if (children.isEmpty())
        return;
    const int step = std::max(20, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this));
    const int n = int(children.size());
    const QSize size(area.width() - step * (n - 1), area.height() - step * (n - 1));
    for (int i = 0; i < n; ++i) {
        placeChild(children[i], QRect(area.topLeft() + QPoint(step * i, step * i), size), area);
        children[i]->raise();
    }
    mdiArea->setActiveSubWindow(children.last());
}

void TfrmMain::openFiles(const QStringList &files) {
    if (isMinimized())
        showMaximized();
    raise();
    activateWindow();
    for (const QString &file : files)
        openSave_->openFile(file);
    updateMenus();
}

void TfrmMain::Contents1Click() {
    const QString page = QDir(helpFolder_).filePath("LX742Help.htm");
    lx742::openInBrowser(QUrl::fromLocalFile(page), this, [this, page] {
        // No browser took it: the program shows it itself.
        if (!help_)
            help_ = new HelpWindow(page, this);
        help_->show();
        help_->raise();
        help_->activateWindow();
    });
}

void TfrmMain::About1Click() {
    if (about_)
        return;
    about_ = new TfrmAbout(this);
    about_->exec();
}

void TfrmMain::closeEvent(QCloseEvent *event) {
    // Every child answers before any goes: one that refuses keeps them all,
    // and the program, open. The children end with the main window.
    for (QMdiSubWindow *child : mdiArea->subWindowList()) {
        auto *query = dynamic_cast<CloseQuery *>(child->widget());
        if (query && !query->FormCloseQuery()) {
            event->ignore();
            return;
        }
    }
    session_->closeLink();
    lx742::Settings &settings = program_->settings;
    // With no port in use there is no choice to remember.
    if (session_->link().CurrentPortIndex >= 0)
        settings.lastConnectedPort = session_->link().CurrentPortIndex;
    settings.lastConnectedModel = session_->link().MeterModel;
    settings.realTimeRate = session_->recording().RealTimeRate;
    if (store_)
        settings.write(*store_);
    event->accept();
}
