/*
 * Builds and runs the window around one chart: the tool bar, the statistics panels, the slider of
 * the two line cursors and the list of data sets. The constructor makes the parts, adapts them to
 * the window's role and connects the chart last. Other code reaches the chart through short
 * forwarding methods, or through samples(), which presents subset 0 as a list of points. Actions
 * that concern more than this window, such as choosing a data set or clearing a recording, leave
 * it as signals. The slider and the corner readout are placed by hand and follow the chart's plot
 * rectangle.
 */
#include "forms/graph/Ugraph.h"

#include "forms/graph/ChartAnnotations.h"
#include "forms/graph/ChartPoints.h"

#include "chart/Chart.h"
#include "chart/ChartCustomizeDialog.h"
#include "files/GraphFile.h"
#include "forms/common/Messages.h"
#include "forms/common/PrintDialogs.h"
#include "forms/common/RateItems.h"
#include "forms/graph/GraphPreparation.h"
#include "forms/graph/GraphSaving.h"
#include "forms/graph/TwoThumbSlider.h"
#include "graph/Annotations.h"
#include "session/ProgramState.h"
#include "settings/RecentFiles.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSplitter>
#include <QShortcut>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// A statistics field: read, never edited.
QLabel *field(const char *name, const QString &text, const QString &colour = {}) {
    auto *label = new QLabel(text);
    // The object name also picks the minimum width below: "txtMaxTime" gets 150 pixels, "txtMax"
    // gets 70.
    label->setObjectName(name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    // Time stamps need room for a date and a time.
    label->setMinimumWidth(QByteArray(name).endsWith("Time") ? 150 : 70);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    if (!colour.isEmpty())
        label->setStyleSheet("color: " + colour + ";");
    return label;
}

QLabel *caption(const QString &text, const QString &colour = {}) {
    auto *label = new QLabel(text);
    if (!colour.isEmpty())
        label->setStyleSheet("color: " + colour + ";");
    return label;
}

QLabel *at() {
    return new QLabel("@");
}

} // namespace

TfrmGraph::TfrmGraph(GraphRole role, const lx742::Conventions &conventions,
                     lx742::Annotations &annotations, lx742::LineCursorIndexes &cursors,
                     QWidget *parent)
    : QWidget(parent), role_(role), conventions_(conventions), annotations_(annotations),
      cursors_(cursors) {
    setObjectName("frmGraph");
    // An accepted close frees the window, so a pointer kept elsewhere is no longer valid after it.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(kClientWidth, kClientHeight);
    setMinimumSize(kMinimumWidth, kMinimumHeight);

    // The builders set the members that the layouts below take up, such as ToolBar1, pnlGraph and
    // pnlDataSets, so they have to run first.
    buildDataSets();
    buildToolBar();

    buildGraphPanel();

    auto *graphArea = new QWidget;
    auto *graphLayout = new QVBoxLayout(graphArea);
    graphLayout->setContentsMargins(0, 0, 0, 0);
    graphLayout->setSpacing(0);
    graphLayout->addWidget(ToolBar1);
    pnlGraphStatistic = buildGraphStatistic();
    graphLayout->addWidget(pnlGraphStatistic);
    pnlAcoustic = buildAcousticRow();
    graphLayout->addWidget(pnlAcoustic);
    Splitter1 = new QSplitter(Qt::Vertical);
    Splitter1->setObjectName("Splitter1");
    Splitter1->addWidget(pnlGraph);
    pnlStatistic = buildLineCursorStatistic();
    Splitter1->addWidget(pnlStatistic);
    // Extra height goes to the chart at index 0; the statistics panel under it has a fixed height.
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setChildrenCollapsible(false);
    graphLayout->addWidget(Splitter1, 1);

    Splitter2 = new QSplitter(Qt::Horizontal);
    Splitter2->setObjectName("Splitter2");
    Splitter2->addWidget(pnlDataSets);
    Splitter2->addWidget(graphArea);
    // Extra width goes to the graph at index 1; the list of data sets keeps its fixed width.
    Splitter2->setStretchFactor(1, 1);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Splitter2);
    pnlDataSets->setVisible(role == GraphRole::DataLogger);
    // Never narrower than its figures need: in a small tile they would lie
    // over each other.
    setMinimumWidth(std::max(kMinimumWidth, layout->totalMinimumSize().width()));
    if (role == GraphRole::RealTime) {
        showClearButton(true);
        // Only here may the user pick the rate, and only from the list.
        txtSamplingRate->setEditable(false);
        pnlSamplingRate->setEnabled(true);
        // Qt emits activated when the user picks an item, not when the program sets the index, so
        // samplingRateChosen stands for a choice by the user.
        connect(txtSamplingRate, &QComboBox::activated, this, [this](int item) {
            emit samplingRateChosen(item, txtSamplingRate->itemText(item));
        });
        connect(tbntClr, &QToolButton::clicked, this, &TfrmGraph::clearClicked);
    }

    // Comes last because the connections and the resize handling need Slider1, pnlSlider, UndoZoom
    // and Grid2, which exist only now.
    connectChart();
}

// Deleting what points_ holds takes the complete type, which this file has through ChartPoints.h.
TfrmGraph::~TfrmGraph() = default;

// The chart with the readout that lies over its corner.
void TfrmGraph::buildGraphPanel() {
    pnlGraph = new QWidget;
    pnlGraph->setObjectName("pnlGraph");
    pnlGraph->setLayout(new QVBoxLayout);
    pnlGraph->layout()->setContentsMargins(0, 0, 0, 0);
    Chart1 = new lx742::Chart(pnlGraph);
    Chart1->setObjectName("Chart1");
    Chart1->setMinimumHeight(kMinimumChartHeight);
    pnlGraph->layout()->addWidget(Chart1);
    // The adapter keeps a reference to the chart. As a member it is destroyed before the base
    // class deletes the child widgets, so the reference does not outlive the chart.
    points_ = std::make_unique<lx742::ChartPoints>(*Chart1);
    Panel12 = new QLabel(pnlGraph);
    Panel12->setObjectName("Panel12");
    Panel12->setFixedSize(167, 21);
    Panel12->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A panel of its own over the plot: window text on the window's colour,
    // whatever the chart's background (black by default, as the text).
    Panel12->setAutoFillBackground(true);
    Panel12->setBackgroundRole(QPalette::Window);
    Panel12->setForegroundRole(QPalette::WindowText);
    // The readout lies over the plot's corner; the chart still gets the mouse there.
    Panel12->setAttribute(Qt::WA_TransparentForMouseEvents);
    Panel12->hide();
    // Ctrl+C copies the chart as a picture, for reports and mails.
    auto *copy = new QShortcut(QKeySequence::Copy, this);
    // The shortcut works while the focus is in this window or in a widget inside it, so with
    // several graphs open Ctrl+C copies the one in use.
    copy->setContext(Qt::WidgetWithChildrenShortcut);
    connect(copy, &QShortcut::activated, this, &TfrmGraph::copyChart);
}

void TfrmGraph::connectChart() {
    // The readout and the slider follow the chart's plot rectangle.
    pnlGraph->installEventFilter(this);
    Chart1->installEventFilter(this);
    // Both thumbs share one handler, so a move of either updates the line cursors the same way.
    connect(Slider1, &TwoThumbSlider::value1Changed, this, &TfrmGraph::Slider1ValueChange1);
    connect(Slider1, &TwoThumbSlider::value2Changed, this, &TfrmGraph::Slider1ValueChange1);
    connect(Chart1, &lx742::Chart::mouseMoved, this, &TfrmGraph::Chart1MouseMove);
    connect(Chart1, &lx742::Chart::pointsChanged, this, &TfrmGraph::readingsChanged);
    // Each zoom enables the button; UndoZoomClick disables it again once the chart has no step
    // left.
    connect(Chart1, &lx742::Chart::zoomed, this, [this] { UndoZoom->setEnabled(true); });
    connect(Chart1, &lx742::Chart::clicked, this, &TfrmGraph::Chart1Click);
    connect(Chart1, &lx742::Chart::dataPointClicked, this, &TfrmGraph::Chart1DataHotSpot);
    connect(Grid2, &QTableWidget::cellClicked, this, &TfrmGraph::Grid2Click);
}

QString TfrmGraph::prepare(const lx742::GraphShape &shape, const QString &templatePath) {
    return lx742::PrepareGraph(*Chart1, shape, templatePath);
}

void TfrmGraph::reset(const lx742::GraphShape &shape) {
    lx742::ResetGraph(*Chart1, shape);
}

void TfrmGraph::setLevelAxisLabel(const QString &label) {
    // The settings are read, changed in one place and written back as a whole, so the others keep
    // their values.
    lx742::ChartSettings s = Chart1->settings();
    s.yAxisLabel = label;
    Chart1->setSettings(s);
}

bool TfrmGraph::restoreState(const QByteArray &block) {
    return Chart1->restoreState(block);
}

QByteArray TfrmGraph::saveState() const {
    return Chart1->saveState();
}

void TfrmGraph::refreshChart() {
    Chart1->refresh();
}

void TfrmGraph::setPointBlock(const double *x, const float *y, int n) {
    Chart1->setPointBlock(0, x, y, n);
}

int TfrmGraph::pointCount() const {
    return Chart1->points();
}

double TfrmGraph::pointX(int i) const {
    return Chart1->x(0, i);
}

float TfrmGraph::pointY(int i) const {
    return Chart1->y(0, i);
}

// The cast gives the null value the type that pointY returns, so the two can be compared directly.
float TfrmGraph::nullLevel() const {
    return float(Chart1->settings().nullValueY);
}

// What comes back reads and writes the chart itself, not a copy: a point set through it shows in
// pointX and pointY. It is valid as long as this window is.
lx742::SampleSink &TfrmGraph::samples() {
    return *points_;
}

void TfrmGraph::buildDataSets() {
    pnlDataSets = new QWidget;
    pnlDataSets->setObjectName("pnlDataSets");
    pnlDataSets->setFixedWidth(375);
    auto *layout = new QVBoxLayout(pnlDataSets);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *title = new QLabel("Data Sets");
    title->setFrameShape(QFrame::Panel);
    title->setFrameShadow(QFrame::Sunken);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    // The list starts with one blank row, and showDataSets keeps at least one too.
    Grid2 = new QTableWidget(1, 6);
    Grid2->setObjectName("Grid2");
    Grid2->setHorizontalHeaderLabels({"Set", "DATE", "TIME", "Rate", "Nums", "Weighting"});
    Grid2->verticalHeader()->hide();
    Grid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid2->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid2->viewport()->setCursor(Qt::PointingHandCursor);
    Grid2->setWordWrap(false);
    // These are starting widths in pixels, one per column; fitDataSetColumns widens them where
    // needed and never narrows them.
    const int widths[] = {25, 60, 60, 65, 40, 40};
    for (int c = 0; c < 6; ++c)
        Grid2->setColumnWidth(c, widths[c]);
    // The empty list shows its captions in full too.
    fitDataSetColumns();
    layout->addWidget(Grid2);
    // The figures of every set in one file; the data logger's commands write it.
    auto *btnExportSets = new QPushButton("Export All Sets...");
    btnExportSets->setObjectName("btnExportSets");
    btnExportSets->setVisible(role_ == GraphRole::DataLogger);
    connect(btnExportSets, &QPushButton::clicked, this, &TfrmGraph::exportSetsClicked);
    layout->addWidget(btnExportSets);
}

void TfrmGraph::buildToolBar() {
    ToolBar1 = new QToolBar;
    ToolBar1->setObjectName("ToolBar1");
    // Makes a text button and adds it to the bar. It also leaves the button's action in
    // lastAction_, which the next call overwrites.
    auto button = [this](const char *name, const QString &text, const QString &hint, bool checkable,
                         bool down) {
        auto *b = new QToolButton;
        b->setObjectName(name);
        b->setText(text);
        b->setToolTip(hint);
        b->setCheckable(checkable);
        b->setChecked(down);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // A tool bar shows and hides an added widget through the action returned here; calling
        // setVisible on the button itself would not do.
        lastAction_ = ToolBar1->addWidget(b);
        return b;
    };
    ToolButton1 = button("ToolButton1", "Statistic", "Toggle Graph Statistic", true, true);
    ToolButton2 = button("ToolButton2", "Line Cursor", "Toggle Line Cursor Statistic", true, true);
    ToolBar1->addSeparator();
    ToolButton4 = button("ToolButton4", "Normal", "Normal Cursor", true, true);
    ToolButton5 = button("ToolButton5", "Cross", "Draw A Cross On Graph", true, false);
    ToolButton9 = button("ToolButton9", "Text", "Text", true, false);
    // Pressing one of these three releases the other two. Statistic and Line Cursor are left out,
    // so they switch on and off independently although they sit on the same bar.
    for (QToolButton *b : {ToolButton4, ToolButton5, ToolButton9})
        b->setAutoExclusive(true);
    ToolButton13 = button("ToolButton13", "Erase", QString(), false, false);
    ToolBar1->addSeparator();
    tbntSep3 = ToolBar1->addSeparator();
    tbntClr = button("tbntClr", "Clear", "Clear", false, false);
    // Has to follow the making of tbntClr directly, before another button replaces lastAction_.
    // showClearButton needs it on the next line.
    clearAction_ = lastAction_;
    showClearButton(false);
    UndoZoom = button("UndoZoom", "Undo Zoom", "Undo Zoom", false, false);
    UndoZoom->setEnabled(false);
    Button1 = button("Button1", "Graph Option", "Graph Customization", false, false);
    Button2 = button("Button2", "Export Statistic", QString(), false, false);

    // The clicked signal comes from a click, not from setChecked(), so the program can set a
    // button's state without running its handler.
    connect(ToolButton1, &QToolButton::clicked, this, &TfrmGraph::ToolButton1Click);
    connect(ToolButton2, &QToolButton::clicked, this, &TfrmGraph::ToolButton2Click);
    connect(ToolButton4, &QToolButton::clicked, this,
            [this] { setAnnotationMode(lx742::Annotations::kNormal); });
    connect(ToolButton5, &QToolButton::clicked, this,
            [this] { setAnnotationMode(lx742::Annotations::kCrossMode); });
    connect(ToolButton9, &QToolButton::clicked, this,
            [this] { setAnnotationMode(lx742::Annotations::kTextMode); });
    connect(ToolButton13, &QToolButton::clicked, this, &TfrmGraph::ToolButton13Click);
    connect(UndoZoom, &QToolButton::clicked, this, &TfrmGraph::UndoZoomClick);
    connect(Button1, &QToolButton::clicked, this, &TfrmGraph::Button1Click);
    connect(Button2, &QToolButton::clicked, this, &TfrmGraph::Button2Click);
}

QWidget *TfrmGraph::buildGraphStatistic() {
    auto *panel = new QWidget;
    panel->setObjectName("pnlGraphStatistic");
    panel->setFixedHeight(74);
    auto *grid = new QGridLayout(panel);
    txtStartTime = field("txtStartTime", QString());
    pnlSamplingRate = new QWidget;
    pnlSamplingRate->setObjectName("pnlSamplingRate");
    auto *rateLayout = new QHBoxLayout(pnlSamplingRate);
    rateLayout->setContentsMargins(0, 0, 0, 0);
    txtSamplingRate = new QComboBox;
    txtSamplingRate->setObjectName("txtSamplingRate");
    txtSamplingRate->setEditable(true);
    showRateItems(txtSamplingRate);
    rateLayout->addWidget(txtSamplingRate);
    rateLayout->addWidget(new QLabel("Sec"));
    // Only the real-time graph lets the user pick the rate.
    pnlSamplingRate->setEnabled(false);
    txtDataNo = field("txtDataNo", "0");
    txtAvgAll = field("txtAvgAll", "***.* dB ");
    txtMax = field("txtMax", QString());
    txtMaxTime = field("txtMaxTime", QString());
    txtMin = field("txtMin", QString());
    txtMinTime = field("txtMinTime", QString());

    // Two rows of their own, not one grid: columns shared by both rows would
    // make the window as wide as the widest cell of each, and a small tile
    // would then lay the fields over one another.
    const auto row = [grid](int r, std::initializer_list<QWidget *> widgets) {
        auto *line = new QHBoxLayout;
        for (QWidget *w : widgets)
            line->addWidget(w);
        // The stretch takes the spare width, so the fields stay together on the left.
        line->addStretch(1);
        grid->addLayout(line, r, 0);
    };
    row(0, {caption("Start Time"), txtStartTime, caption("Sampling Rate"), pnlSamplingRate,
            caption("Data No."), txtDataNo});
    row(1, {caption("Avg"), txtAvgAll, caption("Maximum "), txtMax, at(), txtMaxTime,
            caption("Minimum"), txtMin, at(), txtMinTime});
    return panel;
}

QWidget *TfrmGraph::buildAcousticRow() {
    auto *panel = new QWidget;
    panel->setObjectName("pnlAcoustic");
    panel->setFixedHeight(30);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(9, 0, 9, 4);
    // The captions of Leq and SEL are kept in members, so their texts can be changed later; those
    // of L10, L50 and L90 are not kept.
    lblLeq = caption("Leq");
    lblLeq->setObjectName("lblLeq");
    txtLeq = field("txtLeq", QString());
    txtL10 = field("txtL10", QString());
    txtL50 = field("txtL50", QString());
    txtL90 = field("txtL90", QString());
    lblSEL = caption("SEL");
    lblSEL->setObjectName("lblSEL");
    txtSEL = field("txtSEL", QString());
    const auto add = [row](QLabel *name, QLabel *value) {
        row->addWidget(name);
        row->addWidget(value);
        row->addSpacing(12);
    };
    add(lblLeq, txtLeq);
    add(caption("L10"), txtL10);
    add(caption("L50"), txtL50);
    add(caption("L90"), txtL90);
    add(lblSEL, txtSEL);
    row->addStretch(1);
    return panel;
}

QWidget *TfrmGraph::buildLineCursorStatistic() {
    auto *panel = new QWidget;
    panel->setObjectName("pnlStatistic");
    panel->setFixedHeight(162);
    auto *layout = new QVBoxLayout(panel);
    pnlSlider = new QWidget;
    pnlSlider->setObjectName("pnlSlider");
    pnlSlider->setFixedHeight(18);
    // pnlSlider has no layout on purpose of placement: the slider's position is computed in
    // FormResize, and a layout would override it.
    Slider1 = new TwoThumbSlider(pnlSlider);
    Slider1->setObjectName("Slider1");
    // The left edge and the width are provisional and get replaced by FormResize; the top of 1 and
    // the height of 16 stay.
    Slider1->setGeometry(0, 1, 200, 16);
    layout->addWidget(pnlSlider);

    auto *grid = new QGridLayout;
    txtCursorA = field("txtCursorA", QString(), "blue");
    txtCursorATime = field("txtCursorATime", QString());
    txtCursorB = field("txtCursorB", QString(), "red");
    txtCursorBTime = field("txtCursorBTime", QString());
    txtMaxAB = field("txtMaxAB", QString());
    txtMaxABTime = field("txtMaxABTime", QString());
    txtMinAB = field("txtMinAB", QString());
    txtMinABTime = field("txtMinABTime", QString());
    txtAvgAB = field("txtAvgAB", QString());
    int row = 0;
    // The counter row is captured by reference and moves on with each call, so the order of the
    // calls is the order on screen. A null time leaves out the "@" and the time, as for an
    // average, which belongs to no single moment.
    auto line = [&](QLabel *name, QLabel *value, QLabel *time) {
        grid->addWidget(name, row, 0);
        grid->addWidget(value, row, 1);
        if (time) {
            grid->addWidget(at(), row, 2);
            grid->addWidget(time, row, 3);
        }
        ++row;
    };
    line(caption("Cursor A", "blue"), txtCursorA, txtCursorATime);
    line(caption("Cursor B", "red"), txtCursorB, txtCursorBTime);
    line(caption("Max.Between A and B"), txtMaxAB, txtMaxABTime);
    line(caption("Min.Between A and B"), txtMinAB, txtMinABTime);
    line(caption("Avg Between A and B"), txtAvgAB, nullptr);
    lblLeqAB = caption("Leq Between A and B");
    lblLeqAB->setObjectName("lblLeqAB");
    txtLeqAB = field("txtLeqAB", QString());
    line(lblLeqAB, txtLeqAB, nullptr);
    // Column 4 holds nothing and takes the spare width, which keeps the captions and figures
    // together on the left.
    grid->setColumnStretch(4, 1);
    layout->addLayout(grid);
    return panel;
}

void TfrmGraph::showEvent(QShowEvent *event) {
    // The rate items carry the system's decimal separator.
    showRateItems(txtSamplingRate);
    FormShow();
    QWidget::showEvent(event);
}

// Runs on each show, not just the first, so a window that was hidden in cross or text mode comes
// back with the normal cursor.
void TfrmGraph::FormShow() {
    setAnnotationMode(lx742::Annotations::kNormal);
}

void TfrmGraph::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    FormResize();
}

// The window's own resizeEvent is not enough: dragging a splitter or hiding a panel resizes the
// chart while the window keeps its size. The base class's result is returned, so the watched
// widget still gets its event.
bool TfrmGraph::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Resize && (watched == pnlGraph || watched == Chart1)) {
        pnlGraphResize();
        FormResize();
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmGraph::FormResize() {
    const QRect plot = Chart1->plotRect();
    // Takes the plot's left edge from the chart's coordinates to the window's and from there to
    // pnlSlider's. With the chart at 380 in the window, the plot 50 further in and pnlSlider at
    // 389, the slider starts at 380 + 50 - 389 = 41. Both mappings need this window to be an
    // ancestor of the two widgets.
    const int left = pnlSlider->mapFrom(this, Chart1->mapTo(this, plot.topLeft())).x();
    Slider1->setGeometry(left, Slider1->y(), plot.width(), Slider1->height());
}

void TfrmGraph::pnlGraphResize() {
    // The readout sits at the plot's top left corner, in the coordinates of pnlGraph, its parent.
    Panel12->move(Chart1->mapTo(pnlGraph, Chart1->plotRect().topLeft()));
    // The chart is a sibling in the same panel and could otherwise cover the readout.
    Panel12->raise();
}

// A refused close leaves the window open and emits nothing. After an accepted one, closed() goes
// out while the window still exists; Qt deletes it afterwards, so a receiver may read from it but
// should drop its pointer.
void TfrmGraph::closeEvent(QCloseEvent *event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    event->accept();
    emit closed();
}

void TfrmGraph::UndoZoomClick() {
    // One step back each time, until the view the graph was drawn with.
    Chart1->undoZoom();
    // Asks the chart instead of counting steps: after two zooms the button stays enabled on the
    // first click and goes grey on the second.
    UndoZoom->setEnabled(Chart1->canUndoZoom());
}

void TfrmGraph::Button1Click() {
    // Changing the look and keeping it as the template are separate steps. A dialog that returns
    // false ends here; a No to the question leaves the new look on this chart and the template
    // file as it was.
    if (!Chart1->customize(this))
        return;
    if (lx742::askQuestion(this, "Do you want to save the changes ?", lx742::Choices::YesNo) !=
        lx742::Answer::Yes)
        return;
    const QString &path = templateWritePath_;
    const QString folder = QFileInfo(path).absolutePath();
    // mkpath() also creates missing parent folders and succeeds when the folder is already there,
    // so an error here means that the template has no place to go.
    if (!QDir().mkpath(folder)) {
        lx742::showMessage(this, "Cannot create " + QDir::toNativeSeparators(folder) +
                                     QDir::separator() + " directory.");
        return;
    }
    // The template is the state of this chart in the graph file format, so it is written the way a
    // saved graph is.
    const lx742::SaveError error = lx742::GraphFile::save(path, Chart1->saveState());
    if (error != lx742::SaveError::None)
        lx742::showMessage(this, lx742::cannotSaveText(path, error));
}

void TfrmGraph::print(QWidget *dialogParent, QPrinter &printer) {
    // Only the colours are offered before printing: the rest of the
    // chart's look is the same on paper as on the screen.
    Chart1->customize(dialogParent, lx742::ChartCustomizeDialog::ColorsPage);
    // The outcome of the colour dialog is not looked at; whether the chart prints depends on this
    // question alone.
    if (lx742::askPrint(dialogParent, printer))
        Chart1->print(&printer);
}

QSize TfrmGraph::chartSize() const {
    return Chart1->size();
}

void TfrmGraph::renderChart(QPainter &painter, const QRect &target) {
    Chart1->render(&painter, target);
}

// The flag alone picks the format and the file name is not examined; exportPicture derives the
// flag from the name the user chose.
bool TfrmGraph::writeChartPicture(const QString &fileName, QSize size, bool pdf) {
    return pdf ? Chart1->savePdf(fileName, size.width(), size.height())
               : Chart1->savePng(fileName, size.width(), size.height());
}

bool TfrmGraph::save(const SaveContext &context) {
    // A handler, when set, takes over the whole save with its own result; the file dialog and the
    // recent files entry below are then skipped.
    if (saveHandler)
        return saveHandler(context);
    QString saved;
    const bool whole =
        lx742::SaveGraphAs(context.dialogParent, *this, context.program, context.platform, &saved);
    // The name is filled in for a partly written file too, so such a file is passed to the list
    // while the result stays false.
    lx742::addRecentFile(context.program.settings.recentFiles, saved);
    return whole;
}

void TfrmGraph::Grid2Click() {
    const QList<QTableWidgetSelectionRange> ranges = Grid2->selectedRanges();
    // The selection decides, and the current row stands in when nothing is selected. It is -1 when
    // there is none, which the next line catches before the cell is read.
    const int row = ranges.isEmpty() ? Grid2->currentRow() : ranges.first().topRow();
    const QTableWidgetItem *date = row < 0 ? nullptr : Grid2->item(row, 1);
    // The DATE cell tells a real set from the blank row of an empty list: clicking the blank row
    // emits nothing.
    if (date && !date->text().isEmpty())
        emit dataSetChosen(row);
}

void TfrmGraph::showDataSets(const QList<QStringList> &rows) {
    QTableWidget &grid = *Grid2;
    grid.clearContents();
    // No sets still give one blank row; five sets give five.
    grid.setRowCount(std::max(int(rows.size()), 1));
    // Texts beyond the last column are dropped. A row with fewer texts leaves its other cells
    // without an item, so code that reads the grid has to expect null.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size() && c < grid.columnCount(); ++c) {
            if (QTableWidgetItem *item = grid.item(r, c))
                item->setText(rows[r][c]);
            else
                grid.setItem(r, c, new QTableWidgetItem(rows[r][c]));
        }
    grid.clearSelection();
    // The first set starts out selected. Selecting it here does not emit dataSetChosen, because
    // Grid2Click hangs on cellClicked, which comes from the mouse.
    if (!rows.isEmpty())
        grid.setRangeSelected(QTableWidgetSelectionRange(0, 0, 0, 4), true);
    fitDataSetColumns();
}

void TfrmGraph::fitDataSetColumns() {
    // The designed widths are kept where the texts fit; the system's fonts and
    // date format may need more. The first row stands for all: its texts are as
    // long as any other row's.
    QTableWidget &grid = *Grid2;
    const QFontMetrics metrics(grid.font());
    const QFontMetrics headerMetrics(grid.horizontalHeader()->font());
    constexpr int kPadding = 12;
    for (int c = 0; c < grid.columnCount(); ++c) {
        int wanted = 0;
        if (const QTableWidgetItem *header = grid.horizontalHeaderItem(c)) {
            wanted = headerMetrics.horizontalAdvance(header->text());
            // The header's own margins may be wider than our padding.
            const int headerWanted = grid.horizontalHeader()->sectionSizeHint(c) - kPadding;
            // The padding was taken off the header's hint because it is added for every column at
            // the end: a hint of 70 counts as 58 here and as 70 again below.
            wanted = std::max(wanted, headerWanted);
        }
        if (const QTableWidgetItem *item = grid.item(0, c))
            wanted = std::max(wanted, metrics.horizontalAdvance(item->text()));
        // The present width takes part in the maximum, so repeated calls can widen a column but
        // not narrow it. A column of 25 whose text needs 20 becomes 20 + 12 = 32.
        grid.setColumnWidth(c, std::max(grid.columnWidth(c), wanted + kPadding));
    }
}

void TfrmGraph::setClearEnabled(bool enabled) {
    tbntClr->setEnabled(enabled);
}

void TfrmGraph::selectSamplingRate(int item) {
    // Silences the box until the method returns, so a rate set by the program does not reach
    // listeners as a change.
    const QSignalBlocker blocker(txtSamplingRate);
    txtSamplingRate->setCurrentIndex(item);
}

// Returns the index of the item now shown. A text already in the list is reused, so asking twice
// adds no duplicate; a new one goes to the end, which makes it index 8 in a list of 8.
int TfrmGraph::showOtherSamplingRate(const QString &text) {
    const QSignalBlocker blocker(txtSamplingRate);
    int item = txtSamplingRate->findText(text);
    if (item < 0) {
        txtSamplingRate->addItem(text);
        item = txtSamplingRate->count() - 1;
    }
    txtSamplingRate->setCurrentIndex(item);
    return item;
}

QString TfrmGraph::samplingRateText() const {
    return txtSamplingRate->currentText();
}

void TfrmGraph::showClearButton(bool shown) {
    // The separator goes with the button, so hiding Clear leaves no stray line on the bar.
    tbntSep3->setVisible(shown);
    clearAction_->setVisible(shown);
}

void TfrmGraph::clearUserAnnotations() {
    // The adapter is made for this one call: the rules for what to clear are in annotations_, the
    // notes themselves are in the chart. One refresh at the end shows the result.
    lx742::ChartAnnotations store(*Chart1);
    annotations_.clearRealTime(store);
    Chart1->refresh();
}

void TfrmGraph::ToolButton1Click() {
    // A checkable button has already switched when clicked arrives, so isChecked() is the new
    // state.
    pnlGraphStatistic->setVisible(ToolButton1->isChecked());
    // The panel lies above the chart, so showing or hiding it moves the plot; the readout is
    // placed again.
    pnlGraphResize();
}

void TfrmGraph::ToolButton2Click() {
    pnlStatistic->setVisible(ToolButton2->isChecked());
    // The vertical lines on the chart follow the same button as the panel, so the lines and their
    // figures come and go together.
    Chart1->setShowVertLineAnnotations(ToolButton2->isChecked());
}
