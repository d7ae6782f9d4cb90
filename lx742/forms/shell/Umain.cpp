/*
 * Builds the main window and hands each command to the object that carries it out. The window is
 * also the workspace through which those objects open, place and find child windows, and the
 * observer of the meter session. FormShow() opens the panel, starts the link and puts the
 * real-time graph beside the panel. updateMenus() works out what is enabled from the link, the
 * recording and the child windows, so it has to run after each change of these. On closing, the
 * children are asked first; then the link is closed and the settings are written.
 */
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
#include "session/SessionSettings.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QSvgRenderer>
#include <QToolButton>
#include <QUrl>

#include <algorithm>

namespace {

// Draws one digit image from the resources, scaled to the full 17x28 pixels.
QPixmap renderDigit(int index) {
    QPixmap pixmap(17, 28);
    // A new QPixmap has undefined content. Without the fill, the parts the drawing leaves open
    // would show whatever was in memory.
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
    // Resources linked in from a static library are registered by this call. It must come before
    // the first ":/" path, which is the icon just below.
    Q_INIT_RESOURCE(resources);
    setObjectName("frmMain");
    setWindowTitle(ModelWord);
    // Every window of the program, the MDI children too, carries its icon.
    QApplication::setWindowIcon(QIcon(":/app-icon.svg"));
    session_->setObserver(this);
    realTime_ = new RealTimeCommands(*program_, *session_, *this, this);
    dataLogger_ = new DataLoggerCommands(*program_, *session_, *this, this);
    lists_ = std::make_unique<ListCommands>(*program_, platform_, *this);
    // Holds references to the data logger and list commands, so both have to exist by now.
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
    // Connected after the menus are built, because updateMenus() uses their actions without
    // checking them.
    connect(realTime_, &RealTimeCommands::stateChanged, this, &TfrmMain::updateMenus);
    connect(mdiArea, &QMdiArea::subWindowActivated, this, &TfrmMain::childActivated);

    FormCreate();
    session_->setPorts(setup.ports);
    updateMenus();
}

// Takes things down in a fixed order: the command objects first, then the session's pointers to
// this window, then the child windows.
TfrmMain::~TfrmMain() {
    // Override cursors form a stack in QApplication. One that is not taken off would outlast this
    // window.
    if (busyShown_)
        QApplication::restoreOverrideCursor();
    // The real-time commands and the panel go before the session they use.
    delete realTime_;
    // updateMenus() tests this pointer, so a call during the rest of the teardown finds null and
    // not a deleted object.
    realTime_ = nullptr;
    delete dataLogger_;
    dataLogger_ = nullptr;
    delete service_;
    service_ = nullptr;
    // The child windows go further down. The decoder must let go of the panel before that, and the
    // session, which is not deleted here, must let go of this window.
    session_->decoder().setPanel(nullptr);
    session_->setObserver(nullptr);
    // Deleted here and not left to the base class, so that the children end while the members they
    // may still reach, such as program_ in the graphs' closed handler, exist.
    delete mdiArea;
    mdiArea = nullptr;
}

void TfrmMain::FormCreate() {
    // The date conventions were read from the system when the program state was made.
    lx742::readSettings(store_, *program_, *session_);

    // The position in the list equals the number in the resource name, 0 to 15. The panel receives
    // this list, so it must be filled before openPanel().
    DigitImages.clear();
    for (int i = 0; i < 16; ++i)
        DigitImages << renderDigit(i);
}

// Makes a new panel without looking for an old one; a caller has to know that none is open, as
// ControlPanel1Click() does.
TfrmPanel *TfrmMain::openPanel() {
    PanelWindow = new TfrmPanel(*session_, DigitImages);
    panelFrame_ = new CaptionlessSubWindow(PanelWindow);
    mdiArea->addSubWindow(panelFrame_);
    panelFrame_->move(0, 0);
    connect(PanelWindow, &TfrmPanel::closed, this, &TfrmMain::panelClosed);
    panelFrame_->show();
    // From here on the decoder holds the panel's address, and panelClosed() has to take it back.
    session_->decoder().setPanel(PanelWindow);
    ControlPanel1->setChecked(true);
    updateStatus();
    updateMenus();
    return PanelWindow;
}

// Clears each pointer to the closing panel. PanelWindow being null is what lets
// ControlPanel1Click() open a new one.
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
    // The status is shown before startLink(), as the splash can't be updated by the event loop
    // while that call is busy.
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
    // The graph starts at the panel's right edge, or at 0 without a panel. In an area 1000 wide, a
    // panel of 300 leaves 700 for the graph; the width does not go below 200, even if the graph
    // then reaches past the area.
    const int left = panelFrame_ ? panelFrame_->width() : 0;
    const int height = panelFrame_ ? panelFrame_->height() : graphFrame->height();
    graphFrame->setGeometry(left, 0, std::max(mdiArea->width() - left, 200), height);
    mdiArea->setActiveSubWindow(graphFrame);
}

void TfrmMain::updateMenus() {
    const lx742::LinkState &link = session_->link();
    const bool connected = link.MeterConnected;
    const bool running = session_->recording().RealTimeRunning;
    // While a long exchange owns the port, nothing else may talk to the meter.
    const bool portFree = !link.PortOwned;
    // Weaker than connected: any status except Lost will do, as long as the port is free.
    const bool loggerReachable = link.status != lx742::LinkStatus::Lost && portFree;

    // Run and Stop exclude each other, and without a connected meter both are off.
    btnRun->setEnabled(connected && !running);
    Run1->setEnabled(connected && !running);
    btnStop->setEnabled(connected && running);
    Stop1->setEnabled(connected && running);
    btnDataLogger->setEnabled(loggerReachable);
    DataLogger1->menuAction()->setEnabled(loggerReachable);
    for (QAction *a : {LoadData1, EraseMemory1, RECALL1, Setup1, Cali1})
        a->setEnabled(portFree);
    ComboBoxDeviceName->setEnabled(portFree);
    // The panel may be closed, in which case there are no keys to switch.
    if (PanelWindow)
        PanelWindow->setKeysEnabled(portFree);
    btnOutputToGraph->setEnabled(outputToGraphOffered_);
    // A graph's picture and report need a graph.
    const bool graphWorkedIn = qobject_cast<TfrmGraph *>(documentWindow()) != nullptr;
    for (QAction *a : {ExportPicture1, ExportReport1, PrintReport1, NoiseFigures1})
        a->setEnabled(graphWorkedIn);
    RecentFiles1->menuAction()->setEnabled(!program_->settings.recentFiles.isEmpty());
    // The check mark follows the window itself. A click toggles it before the command runs, and
    // this sets it right again.
    RealTimeGraph1->setChecked(realTime_ && realTime_->frame());
}

// The frame is null when no child is active. The casts then give null too, so the offer stays as
// it was and the noise figures are told that there is no graph.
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
    // Has to come last, since it reads the offer decided above.
    updateMenus();
}

QWidget *TfrmMain::documentWindow() const {
    // In this order the window activated last is at the end, hence the walk from the back. With
    // graph, list and panel activated in turn, the panel is passed over and the list is returned.
    const QList<QMdiSubWindow *> history = mdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto it = history.crbegin(); it != history.crend(); ++it) {
        QWidget *child = (*it)->widget();
        if (qobject_cast<TfrmGraph *>(child) || qobject_cast<TfrmList *>(child) ||
            qobject_cast<TfrmDataCapture *>(child))
            return child;
    }
    return nullptr;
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
    // An open panel is restored and brought to the front; a second one is never made here.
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

// The real-time commands hear of the save only when Save1Click() returns true, so a cancelled save
// does not count as one.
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
    // The document window may also be a list, a data capture window or null. The cast then gives
    // null and the command does nothing.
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
    // Works on the child that is current now, unlike saving and printing, which take the last
    // document window.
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
    // Builds a graph that shares the program's annotations and cursors and puts it into a frame of
    // its own.
    auto *graph =
        new TfrmGraph(role, program_->conventions(), program_->annotations, program_->cursors);
    graph->setWindowTitle(caption);
    graph->setTemplateWritePath(program_->templateWritePath());
    QMdiSubWindow *frame = mdiArea->addSubWindow(graph);
    // Closing the frame destroys the graph too, so the pointer returned below is good only while
    // the window stays open.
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
    // The child's frame is its parent widget. showNormal() brings it back from minimized or
    // maximized, and a null window or one without a parent is ignored.
    if (QWidget *frame = window ? window->parentWidget() : nullptr)
        frame->showNormal();
}

void TfrmMain::activateChildWindow(QWidget *window) {
    if (auto *frame = qobject_cast<QMdiSubWindow *>(window ? window->parentWidget() : nullptr))
        mdiArea->setActiveSubWindow(frame);
}

QWidget *TfrmMain::activeChildWindow() const {
    // currentSubWindow() still names the child while another application has the focus, when
    // activeSubWindow() could give null.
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

// Returns the space for arranging windows and takes the panel out of the caller's list, so that it
// is not moved with the others.
QRect TfrmMain::arrangeArea(QList<QMdiSubWindow *> &children) const {
    // The control panel stays where the user put it, and the others go
    // beside it rather than under it.
    const QRect area = mdiArea->viewport()->rect();
    // Without a panel, or with one that is not among the windows to arrange, the whole area is
    // free.
    if (!panelFrame_ || !children.removeOne(panelFrame_))
        return area;
    panelFrame_->raise();
    return lx742::besideWindow(area, panelFrame_->geometry());
}

void TfrmMain::Tile1Click() {
    QList<QMdiSubWindow *> children = lx742::arrangedChildren(*mdiArea);
    // Must come before the tiling, since it changes the list as well as giving the area.
    const QRect area = arrangeArea(children);
    lx742::tileWindows(children, area);
}

void TfrmMain::Cascade1Click() {
    QList<QMdiSubWindow *> children = lx742::arrangedChildren(*mdiArea);
    const QRect area = arrangeArea(children);
    // Without this, last() below would be called on an empty list.
    if (children.isEmpty())
        return;
    // Each window is shifted by a title bar's height, so the titles beneath stay readable, and by
    // no less than 20 pixels: a height of 16 gives 20, one of 28 gives 28.
    const int step = std::max(20, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this));
    lx742::cascadeWindows(children, area, step);
    // The last window of the cascade lies on top and becomes the active one.
    mdiArea->setActiveSubWindow(children.last());
}

// Brings the program to the front even when the list is empty, then opens the files in the order
// given.
void TfrmMain::openFiles(const QStringList &files) {
    if (isMinimized())
        showMaximized();
    raise();
    activateWindow();
    for (const QString &file : files)
        openSave_->openFile(file);
    // Opening can add to the recent files and change the document window, and both decide what is
    // enabled.
    updateMenus();
}

void TfrmMain::Contents1Click() {
    const QString page = QDir(helpFolder_).filePath("LX742Help.htm");
    // The function may be called after this method has returned, so it keeps its own copy of the
    // page's path. Passing this window as context ties the call to its lifetime.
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
    // exec() runs an event loop of its own in which the command can arrive again. The pointer
    // keeps a second window from opening on top of the first.
    if (about_)
        return;
    about_ = new TfrmAbout(this);
    about_->exec();
}

void TfrmMain::closeEvent(QCloseEvent *event) {
    // Every child answers before any goes: one that refuses keeps them all,
    // and the program, open. The children end with the main window.
    for (QMdiSubWindow *child : mdiArea->subWindowList()) {
        // Children that do not implement CloseQuery have no say and are passed over.
        auto *query = dynamic_cast<CloseQuery *>(child->widget());
        if (query && !query->FormCloseQuery()) {
            event->ignore();
            return;
        }
    }
    // Reached once no child has refused. A refused close therefore leaves the link open and the
    // stored settings as they were.
    session_->closeLink();
    lx742::writeSettings(store_, *program_, *session_);
    event->accept();
}
