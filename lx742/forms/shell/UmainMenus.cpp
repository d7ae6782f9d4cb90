// The main window's tool bar and menus, and the menus filled as they open
// (the Window menu's child windows, the recent files).
#include "forms/files/OpenSaveCommands.h"
#include "forms/shell/Umain.h"
#include "session/MeterSession.h"

#include <QAction>
#include <QDir>
#include <QHash>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

// Panel1 is created first because the buttons, the port box and the hidden label all take it as
// parent. Widgets appear left to right in the order they are added.
void TfrmMain::buildToolBar() {
    Panel1 = addToolBar("Panel1");
    Panel1->setObjectName("Panel1");
    Panel1->setMovable(false);
    Panel1->setFloatable(false);
    Panel1->setFixedHeight(36);
    // Hiding the toggle action and switching off the context menu go together: QMainWindow's
    // default context menu lists its tool bars, and a user could hide this one there.
    Panel1->toggleViewAction()->setVisible(false);
    setContextMenuPolicy(Qt::NoContextMenu);

    // Builds one button and returns it for its member. The standard icon is used only while svg is
    // empty, as in each call below; otherwise svg is taken as the icon's file name. The hint
    // serves both as tool tip and as status bar text.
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
    // Apart from "Output Tabular to graph", these buttons share their slots with menu items, so a
    // change to such a slot alters both ways in.
    SpeedButton1 =
        button("SpeedButton1", "Open File", QStyle::SP_DialogOpenButton, {}, &TfrmMain::Open1Click);
    SpeedButton2 = button("SpeedButton2", "Save to file", QStyle::SP_DialogSaveButton, {},
                          &TfrmMain::Save1Click);
    btnPrint = button("btnPrint", "Print", QStyle::SP_FileDialogDetailedView, {},
                      &TfrmMain::btnPrintClick);
    btnDataLogger = button("btnDataLogger", "Data Logger", QStyle::SP_DriveHDIcon, {},
                           &TfrmMain::LoadData1Click);
    btnOutputToGraph = button("btnOutputToGraph", "Output Tabular to graph",
                              QStyle::SP_FileDialogListView, {}, &TfrmMain::btnOutputToGraphClick);
    btnRun = button("btnRun", "Start Graphing Real Time Data", QStyle::SP_MediaPlay, {},
                    &TfrmMain::btnRunClick);
    btnStop = button("btnStop", "Stop Graphing Real Time Data", QStyle::SP_MediaStop, {},
                     &TfrmMain::btnStopClick);
    SpeedButton8 = button("SpeedButton8", "Help", QStyle::SP_MessageBoxQuestion, {},
                          &TfrmMain::Contents1Click);

    ComboBoxDeviceName = new PortComboBox(Panel1);
    ComboBoxDeviceName->setObjectName("ComboBoxDeviceName");
    ComboBoxDeviceName->setPlaceholderText("ComPort");
    // The box is at least 14 characters wide and grows with longer port names.
    ComboBoxDeviceName->setMinimumContentsLength(14);
    ComboBoxDeviceName->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Only the user's choice changes the port; filling the list does not.
    connect(ComboBoxDeviceName, &QComboBox::activated, this, &TfrmMain::ComboBoxDeviceNameChange);
    // Runs before the list drops down, so the session learns of ports plugged in or removed since.
    // The box itself is filled from the link state by showPortList(). The test is needed because
    // calling an empty std::function throws.
    connect(ComboBoxDeviceName, &PortComboBox::aboutToShowPopup, this, [this] {
        if (listPorts_)
            session_->refreshPorts(listPorts_());
    });
    Panel1->addWidget(ComboBoxDeviceName);

    Label1 = new QLabel(Panel1);
    Label1->setObjectName("Label1");
    Label1->setVisible(false);
    // A tool bar governs an added widget's visibility through the action addWidget() returns, so
    // hiding the label alone is not enough. framesCounted() still writes to it, for example
    // "3/1200" for 3 checksum errors in 1200 frames.
    Panel1->addWidget(Label1)->setVisible(false);
}

// The menu owns the action; the caller keeps the pointer to enable, check or hide the item later.
// The handler takes no argument, so the checked flag that triggered() carries is dropped.
QAction *TfrmMain::menuItem(QMenu *menu, const char *name, const QString &caption,
                            void (TfrmMain::*handler)()) {
    QAction *a = menu->addAction(caption);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, handler);
    return a;
}

QMenu *TfrmMain::topMenu(const char *name, const QString &caption) {
    QMenu *m = menuBar()->addMenu(caption);
    m->setObjectName(name);
    return m;
}

// The call order is the order on the menu bar: File, Real Time, Data Logger, RECALL, View, Window,
// Help.
void TfrmMain::buildMenus() {
    buildFileMenu();
    buildMeterMenus();
    buildViewMenus();
}

void TfrmMain::buildFileMenu() {
    File1 = topMenu("File1", "&File");
    Open1 = menuItem(File1, "Open1", "&Open", &TfrmMain::Open1Click);
    // A shortcut works without the menu being opened, so the enabled state cannot rest on
    // aboutToShow alone; linkChanged() calls updateMenus() too.
    Open1->setShortcut(QKeySequence::Open);
    Save1 = menuItem(File1, "Save1", "&Save", &TfrmMain::Save1Click);
    Save1->setShortcut(QKeySequence::Save);
    RecentFiles1 = File1->addMenu("Recent &Files");
    RecentFiles1->setObjectName("RecentFiles1");
    connect(RecentFiles1, &QMenu::aboutToShow, this, &TfrmMain::fillRecentFilesMenu);
    // The list changes with every open and save: its item follows when the menu opens.
    connect(File1, &QMenu::aboutToShow, this, &TfrmMain::updateMenus);
    File1->addSeparator();
    ExportPicture1 =
        menuItem(File1, "ExportPicture1", "Export Picture...", &TfrmMain::ExportPicture1Click);
    ExportReport1 =
        menuItem(File1, "ExportReport1", "Export Report...", &TfrmMain::ExportReport1Click);
    File1->addSeparator();
    Print1 = menuItem(File1, "Print1", "&Print", &TfrmMain::btnPrintClick);
    Print1->setShortcut(QKeySequence::Print);
    PrintReport1 = menuItem(File1, "PrintReport1", "Print Report...", &TfrmMain::PrintReport1Click);
    PrinterSetup1 =
        menuItem(File1, "PrinterSetup1", "&Printer Setup", &TfrmMain::PrinterSetup1Click);
    File1->addSeparator();
    Exit1 = menuItem(File1, "Exit1", "E&xit", &TfrmMain::Exit1Click);
}

void TfrmMain::buildMeterMenus() {
    RealTime1 = topMenu("RealTime1", "Real Time");
    Run1 = menuItem(RealTime1, "Run1", "Run", &TfrmMain::btnRunClick);
    Stop1 = menuItem(RealTime1, "Stop1", "Stop", &TfrmMain::btnStopClick);

    DataLogger1 = topMenu("DataLogger1", "&Data Logger");
    LoadData1 = menuItem(DataLogger1, "LoadData1", "Load Data", &TfrmMain::LoadData1Click);
    EraseMemory1 =
        menuItem(DataLogger1, "EraseMemory1", "Erase Memory", &TfrmMain::EraseMemory1Click);
    // Both items are created in either case, so their pointers are set even when hidden.
    // serviceShown_ is read only here in the building of the menus and must have its value before
    // then.
    Setup1 = menuItem(DataLogger1, "Setup1", "Setup", &TfrmMain::Setup1Click);
    Cali1 = menuItem(DataLogger1, "Cali1", "Cali", &TfrmMain::Cali1Click);
    // Service items: hidden unless the program was started with --service.
    Setup1->setVisible(serviceShown_);
    Cali1->setVisible(serviceShown_);

    // RECALL is an action directly on the menu bar, with no menu beneath it, so menuItem(), which
    // needs a QMenu, does not fit.
    RECALL1 = menuBar()->addAction("RECALL");
    RECALL1->setObjectName("RECALL1");
    connect(RECALL1, &QAction::triggered, this, &TfrmMain::RECALL1Click);
}

void TfrmMain::buildViewMenus() {
    View1 = topMenu("View1", "&View");
    // menuItem() connects ControlPanel1Click here, ahead of the check mark's lambda further down.
    // Qt calls slots in connection order, so the lambda sees PanelWindow as the click left it;
    // swapped, the mark would show the state before the click.
    ControlPanel1 =
        menuItem(View1, "ControlPanel1", "&Control Panel", &TfrmMain::ControlPanel1Click);
    RealTimeGraph1 =
        menuItem(View1, "RealTimeGraph1", "Real Time &Graph", &TfrmMain::RealTimeGraph1Click);
    for (QAction *a : {ControlPanel1, RealTimeGraph1}) {
        a->setCheckable(true);
        a->setChecked(true);
    }
    View1->addSeparator();
    NoiseFigures1 =
        menuItem(View1, "NoiseFigures1", "Noise &Figures...", &TfrmMain::NoiseFigures1Click);
    connect(View1, &QMenu::aboutToShow, this, &TfrmMain::updateMenus);
    // The check mark follows the window, not the click.
    connect(ControlPanel1, &QAction::triggered, this,
            [this] { ControlPanel1->setChecked(PanelWindow != nullptr); });

    Window1 = topMenu("Window1", "&Window");
    // Tile1 and Cascade1 are the only items fillWindowMenu() keeps. Another fixed item added to
    // this menu would vanish at the next opening unless it is exempted there too.
    Tile1 = menuItem(Window1, "Tile1", "&Tile", &TfrmMain::Tile1Click);
    Cascade1 = menuItem(Window1, "Cascade1", "&Cascade", &TfrmMain::Cascade1Click);
    connect(Window1, &QMenu::aboutToShow, this, &TfrmMain::fillWindowMenu);

    Help1 = topMenu("Help1", "&Help");
    Contents1 = menuItem(Help1, "Contents1", "&Contents", &TfrmMain::Contents1Click);
    Help1->addSeparator();
    About1 = menuItem(Help1, "About1", "&About", &TfrmMain::About1Click);
}

void TfrmMain::fillWindowMenu() {
    // The Window menu lists the child windows after its two commands.
    const QList<QAction *> actions = Window1->actions();
    // The loop walks a copy of the list, as removing actions changes the menu's own. The old
    // separator is an action as well and goes with the rest.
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
        // The count is kept under the bare title, before the suffix is added, so a third window of
        // the same title gets " (3)".
        if (const int count = ++seen[name]; count > 1)
            name += QString(" (%1)").arg(count);
        // A single & would mark a shortcut letter and not be displayed. Doubling comes before the
        // number's own & is put in front: a second window titled "R&D" becomes "&2 R&&D".
        name.replace('&', "&&");
        QAction *a = Window1->addAction(QString("&%1 %2").arg(++n).arg(name));
        a->setCheckable(true);
        a->setChecked(w == mdiArea->currentSubWindow());
        connect(a, &QAction::triggered, this, [this, w] {
            // Restores a minimized window first, since activating alone would leave it minimized.
            // A maximized window returns to normal size too.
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
    // The numbers follow the order of the stored list; an empty list leaves the menu empty.
    for (const QString &file : program_->settings.recentFiles) {
        QString caption = QDir::toNativeSeparators(file);
        caption.replace('&', "&&");
        QAction *a = RecentFiles1->addAction(QString("&%1 %2").arg(++n).arg(caption));
        // The lambda holds its own copy of the path, so it does not depend on the list, which
        // opening a file can change. It passes the stored path, not the caption with its native
        // separators and doubled &.
        connect(a, &QAction::triggered, this, [this, file] { openSave_->openRecentFile(file); });
    }
}
