/*
 * Builds the whole widget tree of a graph window in the constructor: a data set list on the left,
 * and on the right a tool bar, the graph statistics, the chart and the line cursor statistics. The
 * build functions create the panels and store their widgets in public members, and the constructor
 * then places them in two nested splitters. After that the code here shows or hides panels from
 * the tool bar toggles, rewrites the sampling rates in the system's number format at each show,
 * and lets a callback veto closing.
 */
#include "Ugraph.h"

#include "TwoThumbSlider.h"
#include "chart/Chart.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QSplitter>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// In the order of the combo box items: buildGraphStatistic adds them in this order and showEvent
// rewrites item i from element i, so the two must stay aligned.
const double kRates[] = {0.1, 0.2, 0.5, 1, 2, 5, 10, 20, 30};

// A statistics field: read, never edited.
QLabel *field(const char *name, const QString &text, const QString &colour = {}) {
    // Created without a parent; the layout that takes the label later gives it to the panel, which
    // then owns it.
    auto *label = new QLabel(text);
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

// A new label at each call, because a widget can stand in just one cell of a layout.
QLabel *at() {
    return new QLabel("@");
}

} // namespace

TfrmGraph::TfrmGraph(QWidget *parent) : QWidget(parent) {
    setObjectName("frmGraph");
    // An accepted close deletes the window, so a pointer kept elsewhere is dead afterwards;
    // closed() is the signal to drop it.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(kClientWidth, kClientHeight);

    // Both must run before the layouts below, which place the ToolBar1 and pnlDataSets created
    // here.
    buildDataSets();
    buildToolBar();

    pnlGraph = new QWidget;
    pnlGraph->setObjectName("pnlGraph");
    pnlGraph->setLayout(new QVBoxLayout);
    pnlGraph->layout()->setContentsMargins(0, 0, 0, 0);
    Chart1 = new lx742::Chart(pnlGraph);
    Chart1->setObjectName("Chart1");
    pnlGraph->layout()->addWidget(Chart1);
    // A child of pnlGraph but not in its layout, so it keeps its own position and size instead of
    // taking room from the chart. Being created after Chart1, it is stacked above it.
    Panel12 = new QLabel(pnlGraph);
    Panel12->setObjectName("Panel12");
    Panel12->setFixedSize(167, 21);
    Panel12->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto *graphArea = new QWidget;
    auto *graphLayout = new QVBoxLayout(graphArea);
    graphLayout->setContentsMargins(0, 0, 0, 0);
    graphLayout->setSpacing(0);
    graphLayout->addWidget(ToolBar1);
    pnlGraphStatistic = buildGraphStatistic();
    graphLayout->addWidget(pnlGraphStatistic);
    Splitter1 = new QSplitter(Qt::Vertical);
    Splitter1->setObjectName("Splitter1");
    Splitter1->addWidget(pnlGraph);
    pnlStatistic = buildLineCursorStatistic();
    Splitter1->addWidget(pnlStatistic);
    // Extra height goes to the chart; the cursor panel below has a fixed height anyway.
    Splitter1->setStretchFactor(0, 1);
    graphLayout->addWidget(Splitter1, 1);

    Splitter2 = new QSplitter(Qt::Horizontal);
    Splitter2->setObjectName("Splitter2");
    Splitter2->addWidget(pnlDataSets);
    Splitter2->addWidget(graphArea);
    Splitter2->setStretchFactor(1, 1);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Splitter2);
    // The window starts without the data set list, and the graph area takes the full width until
    // pnlDataSets is shown.
    pnlDataSets->hide();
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
    Grid2 = new QTableWidget(1, 6);
    Grid2->setObjectName("Grid2");
    Grid2->setHorizontalHeaderLabels({"Set", "DATE", "TIME", "Rate", "Nums", "Weighting"});
    Grid2->verticalHeader()->hide();
    // A click anywhere in a row selects the whole data set, one at a time, and no cell can be
    // edited.
    Grid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid2->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid2->viewport()->setCursor(Qt::PointingHandCursor);
    // Together 290 pixels, which fit in the panel's fixed 375.
    const int widths[] = {25, 60, 60, 65, 40, 40};
    for (int c = 0; c < 6; ++c)
        Grid2->setColumnWidth(c, widths[c]);
    layout->addWidget(Grid2);
}

void TfrmGraph::buildToolBar() {
    ToolBar1 = new QToolBar;
    ToolBar1->setObjectName("ToolBar1");
    // Makes a button and puts it at the end of the bar. The bar wraps the widget in an action, and
    // lastAction_ keeps the latest one for a caller that needs it, until the next call overwrites
    // it.
    auto button = [this](const char *name, const QString &text, const QString &hint, bool checkable,
                         bool down) {
        auto *b = new QToolButton;
        b->setObjectName(name);
        b->setText(text);
        b->setToolTip(hint);
        b->setCheckable(checkable);
        b->setChecked(down);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        lastAction_ = ToolBar1->addWidget(b);
        return b;
    };
    ToolButton1 = button("ToolButton1", "Statistic", "Toggle Graph Statistic", true, true);
    ToolButton2 = button("ToolButton2", "Line Cursor", "Toggle Line Cursor Statistic", true, true);
    ToolBar1->addSeparator();
    ToolButton4 = button("ToolButton4", "Normal", "Normal Cursor", true, true);
    ToolButton5 = button("ToolButton5", "Cross", "Draw A Cross On Graph", true, false);
    ToolButton9 = button("ToolButton9", "Text", "Text", true, false);
    // Auto-exclusive buttons with the same parent form one group, so checking one cursor mode
    // releases the others. ToolButton1 and ToolButton2 share the parent but lack the flag and
    // therefore toggle independently.
    for (QToolButton *b : {ToolButton4, ToolButton5, ToolButton9})
        b->setAutoExclusive(true);
    ToolButton13 = button("ToolButton13", "Erase", QString(), false, false);
    ToolBar1->addSeparator();
    tbntSep3 = ToolBar1->addSeparator();
    tbntClr = button("tbntClr", "Clear", "Clear", false, false);
    // Must be taken right after tbntClr is made: the next button() call replaces lastAction_.
    clearAction_ = lastAction_;
    // Needs tbntSep3 and clearAction_, so it cannot move above their assignments.
    showClearButton(false);
    UndoZoom = button("UndoZoom", "Undo Zoom", "Undo Zoom", false, false);
    UndoZoom->setEnabled(false);
    Button1 = button("Button1", "Graph Option", "Graph Customization", false, false);
    Button2 = button("Button2", "Export Statistic", QString(), false, false);

    // clicked comes from the user's click, after the checked state has flipped, so the slots read
    // the new state. A setChecked() from code does not emit it and leaves the panel as it was.
    connect(ToolButton1, &QToolButton::clicked, this, &TfrmGraph::ToolButton1Click);
    connect(ToolButton2, &QToolButton::clicked, this, &TfrmGraph::ToolButton2Click);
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
    for (double rate : kRates)
        txtSamplingRate->addItem(QString::number(rate, 'f', 1));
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

    grid->addWidget(caption("Start Time"), 0, 0);
    grid->addWidget(txtStartTime, 0, 1);
    grid->addWidget(caption("Sampling Rate"), 0, 2);
    grid->addWidget(pnlSamplingRate, 0, 3);
    grid->addWidget(caption("Data No."), 0, 4);
    grid->addWidget(txtDataNo, 0, 5);
    grid->addWidget(caption("Avg"), 1, 0);
    grid->addWidget(txtAvgAll, 1, 1);
    grid->addWidget(caption("Maximum "), 1, 2);
    grid->addWidget(txtMax, 1, 3);
    grid->addWidget(at(), 1, 4);
    grid->addWidget(txtMaxTime, 1, 5);
    grid->addWidget(caption("Minimum"), 1, 6);
    grid->addWidget(txtMin, 1, 7);
    grid->addWidget(at(), 1, 8);
    grid->addWidget(txtMinTime, 1, 9);
    // Column 10 is empty and takes the spare width, which keeps the fields together on the left.
    grid->setColumnStretch(10, 1);
    return panel;
}

QWidget *TfrmGraph::buildLineCursorStatistic() {
    auto *panel = new QWidget;
    panel->setObjectName("pnlStatistic");
    panel->setFixedHeight(139);
    auto *layout = new QVBoxLayout(panel);
    pnlSlider = new QWidget;
    pnlSlider->setObjectName("pnlSlider");
    pnlSlider->setFixedHeight(18);
    Slider1 = new TwoThumbSlider(pnlSlider);
    Slider1->setObjectName("Slider1");
    // pnlSlider has no layout, so this geometry holds until code changes it: 1 pixel down and 16
    // high fits in the panel's 18.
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
    // Adds one row and moves the shared row counter on. A null time leaves columns 2 and 3 empty,
    // as for the average, which belongs to no single moment.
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
    grid->setColumnStretch(4, 1);
    // The grid was filled while it had no parent; joining the panel's layout here is what makes
    // its labels children of the panel.
    layout->addLayout(grid);
    return panel;
}

// Signals of the combo box stay blocked while its texts change, so that a listener does not take
// the reformatting for a rate picked by the user.
void TfrmGraph::showEvent(QShowEvent *event) {
    // The rate items carry the system's decimal separator.
    const QSignalBlocker blocker(txtSamplingRate);
    const int selected = txtSamplingRate->currentIndex();
    // The application's default locale: with a decimal comma, 0.5 reads 0,5.
    const QLocale locale;
    for (int i = 0; i < txtSamplingRate->count(); ++i)
        txtSamplingRate->setItemText(i, locale.toString(kRates[i], 'f', 1));
    txtSamplingRate->setCurrentIndex(selected);
    QWidget::showEvent(event);
}

// Works on the actions, not on the button: in a tool bar the action decides whether its widget is
// visible.
void TfrmGraph::showClearButton(bool shown) {
    tbntSep3->setVisible(shown);
    clearAction_->setVisible(shown);
}

// A refusal ignores the event and the window stays open without a signal. Otherwise closed() goes
// out while the object is still whole, since the deletion follows this handler.
void TfrmGraph::closeEvent(QCloseEvent *event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    event->accept();
    emit closed();
}

void TfrmGraph::ToolButton1Click() {
    pnlGraphStatistic->setVisible(ToolButton1->isChecked());
}

void TfrmGraph::ToolButton2Click() {
    pnlStatistic->setVisible(ToolButton2->isChecked());
}
