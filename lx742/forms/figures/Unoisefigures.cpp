/*
 * Shows the noise figures of one graph and edits the settings they are worked out with. An edit
 * goes from the controls into the program's settings through settingsEdited(), while the graph's
 * signals report new readings and moved cursors. Both paths end in schedule(), whose timer runs
 * recompute(), which replaces figures_ and has showFigures() fill the tables and pictures from it.
 * Because the settings belong to the program, the controls only mirror them, and showSettings()
 * loads them under a flag that stops the edits it causes from being written back.
 */
#include "forms/figures/Unoisefigures.h"

#include "chart/FigureChart.h"
#include "forms/common/SubWindowAtSize.h"
#include "forms/figures/NoiseFigureRows.h"
#include "forms/figures/NoisePictures.h"
#include "forms/graph/GraphExport.h"
#include "forms/graph/Ugraph.h"
#include "graph/FigureWords.h"
#include "session/ProgramState.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace lx742;

namespace {

// The name serves twice, as the key for criterionNamed() and as the entry kept in the settings'
// criteria, so a changed name no longer matches choices already held there.
struct CriterionBox {
    const char *name;
    const char *objectName;
};
const CriterionBox kCriterionBoxes[] = {
    {"osha-pel", "chkOshaPel"}, {"osha-hc", "chkOshaHc"}, {"niosh", "chkNiosh"},
    {"acgih", "chkAcgih"},      {"iso", "chkIso"},        {"own", "chkOwn"},
};

// A table of text the user reads and copies, not edits.
QTableWidget *textTable(QWidget *parent, const char *name, const QStringList &columns) {
    auto *t = new QTableWidget(0, int(columns.size()), parent);
    t->setObjectName(name);
    t->setHorizontalHeaderLabels(columns);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->verticalHeader()->setVisible(false);
    t->horizontalHeader()->setStretchLastSection(true);
    t->setWordWrap(false);
    return t;
}

void fillTable(QTableWidget *t, const QList<QStringList> &rows) {
    // Held back until the table is full, so it repaints once and not for each cell.
    t->setUpdatesEnabled(false);
    // Shrinking deletes the surplus rows with their items; rows that remain keep their items,
    // which are reused below. A row should bring a cell for each column, since a cell it leaves
    // out keeps its earlier text.
    t->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size() && c < t->columnCount(); ++c) {
            QTableWidgetItem *item = t->item(r, c);
            if (!item)
                t->setItem(r, c, item = new QTableWidgetItem);
            item->setText(rows[r][c]);
            item->setToolTip(rows[r][c]);
        }
    t->setUpdatesEnabled(true);
}

// Keeps its value when the user only scrolls the window.
template <typename Box> Box *numberBox(QWidget *parent, const char *name) {
    auto *b = new Box(parent);
    b->setObjectName(name);
    // The value changes when the entry is finished, not at each digit: typing 85 does not first
    // work the figures out for 8.
    b->setKeyboardTracking(false);
    return b;
}

QDoubleSpinBox *decimalBox(QWidget *parent, const char *name, double lowest, double highest,
                           double step, int decimals, const QString &suffix) {
    auto *b = numberBox<QDoubleSpinBox>(parent, name);
    b->setRange(lowest, highest);
    b->setSingleStep(step);
    b->setDecimals(decimals);
    b->setSuffix(suffix);
    return b;
}

QSpinBox *hourBox(QWidget *parent, const char *name) {
    auto *b = numberBox<QSpinBox>(parent, name);
    b->setRange(0, 24);
    b->setSuffix(":00");
    return b;
}

// Figures that take less than this to work out follow every change at once.
constexpr qint64 kSlowComputeMs = 10;

// Past this the picture of the hours says enough; a table of more rows only costs time.
constexpr int kMostEventRows = 2000;

} // namespace

TfrmNoiseFigures::TfrmNoiseFigures(ProgramState &program, QWidget *parent)
    : QWidget(parent), program_(program) {
    setObjectName("frmNoiseFigures");
    // Closing deletes the window, so whoever holds a pointer to it should let go at closed().
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Noise Figures");
    resize(kClientWidth, kClientHeight);

    auto *layout = new QHBoxLayout(this);
    // The controls must exist before showSettings() fills them at the end of the constructor;
    // likewise the labels, tables and charts before showFigures().
    layout->addWidget(buildSettings());

    auto *right = new QVBoxLayout;
    lblGraph = new QLabel(this);
    lblGraph->setObjectName("lblGraph");
    QFont bold = lblGraph->font();
    bold.setBold(true);
    lblGraph->setFont(bold);
    lblReadings = new QLabel(this);
    lblReadings->setObjectName("lblReadings");
    lblReadings->setWordWrap(true);
    right->addWidget(lblGraph);
    right->addWidget(lblReadings);

    tabs = new QTabWidget(this);
    tabs->setObjectName("tabs");
    grdFigures = textTable(this, "grdFigures", {"Figure", "Value", "How exact"});
    grdFigures->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    grdFigures->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    grdFigures->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    grdHours = textTable(this, "grdHours", hourColumns());
    grdEvents = textTable(this, "grdEvents", eventColumns());
    // Each reason is said once, under the table; a figure names its reasons by number.
    auto *figuresPage = new QWidget(this);
    auto *figuresLayout = new QVBoxLayout(figuresPage);
    figuresLayout->setContentsMargins(0, 0, 0, 0);
    figuresLayout->addWidget(grdFigures, 1);
    lblReasons = new QLabel(figuresPage);
    lblReasons->setObjectName("lblReasons");
    lblReasons->setWordWrap(true);
    lblReasons->setTextInteractionFlags(Qt::TextSelectableByMouse);
    figuresLayout->addWidget(lblReasons);
    tabs->addTab(figuresPage, "Figures");
    tabs->addTab(buildPicture(picHours, "picHours", "btnExportHours"), "Hourly Levels");
    tabs->addTab(buildPicture(picDose, "picDose", "btnExportDose"), "Dose");
    tabs->addTab(grdHours, "Hours");
    tabs->addTab(grdEvents, "Events");
    right->addWidget(tabs, 1);
    layout->addLayout(right, 1);

    // Single shot, so that a burst of changes ends in one run and the timer then rests until the
    // next schedule().
    recomputeTimer_.setSingleShot(true);
    connect(&recomputeTimer_, &QTimer::timeout, this, &TfrmNoiseFigures::recompute);
    showSettings();
    showFigures();
}

TfrmNoiseFigures::~TfrmNoiseFigures() = default;

QWidget *TfrmNoiseFigures::buildSettings() {
    auto *box = new QGroupBox("Settings", this);
    box->setObjectName("grpSettings");
    auto *form = new QFormLayout(box);

    cboRange = new QComboBox(box);
    cboRange->setObjectName("cboRange");
    // The positions carry meaning: showSettings() and settingsEdited() take index 1 for the
    // readings between the cursors.
    cboRange->addItems({"Whole graph", "Between cursors A and B"});
    form->addRow("Readings", cboRange);

    auto *criteria = new QGroupBox("Criteria", box);
    auto *grid = new QGridLayout(criteria);
    int row = 0;
    for (const CriterionBox &c : kCriterionBoxes) {
        // A name with no criterion behind it gives the box the plain label "Own" and no tooltip;
        // its values come from the three number boxes below.
        const std::optional<NoiseCriterion> named = criterionNamed(c.name);
        auto *check = new QCheckBox(named ? criterionText(*named) : QString("Own"), criteria);
        check->setObjectName(c.objectName);
        if (named)
            check->setToolTip(criterionPurpose(*named));
        grid->addWidget(check, row++, 0, 1, 2);
        criterionBoxes_ << qMakePair(QString(c.name), check);
        connect(check, &QCheckBox::toggled, this, &TfrmNoiseFigures::settingsEdited);
    }
    edtOwnLevel = decimalBox(criteria, "edtOwnLevel", 40, 140, 1, 1, " dB");
    edtOwnRate = decimalBox(criteria, "edtOwnRate", 1, 10, 1, 2, " dB");
    edtOwnThreshold = decimalBox(criteria, "edtOwnThreshold", 0, 140, 1, 1, " dB");
    // Qt shows this text in place of the lowest value, so 0 reads as "None"; settingsEdited()
    // stores it as no threshold.
    edtOwnThreshold->setSpecialValueText("None");
    grid->addWidget(new QLabel("Own criterion level", criteria), row, 0);
    grid->addWidget(edtOwnLevel, row++, 1);
    grid->addWidget(new QLabel("Own exchange rate", criteria), row, 0);
    grid->addWidget(edtOwnRate, row++, 1);
    grid->addWidget(new QLabel("Own threshold", criteria), row, 0);
    grid->addWidget(edtOwnThreshold, row++, 1);
    form->addRow(criteria);

    edtShift = decimalBox(box, "edtShift", 0, 24, 0.5, 2, " h");
    // Here 0 is stored as it is, unlike the thresholds, which become empty.
    edtShift->setSpecialValueText("As measured");
    form->addRow("Shift", edtShift);
    edtThreshold = decimalBox(box, "edtThreshold", 0, 140, 1, 1, " dB");
    edtThreshold->setSpecialValueText("None");
    form->addRow("Threshold", edtThreshold);
    edtGap = decimalBox(box, "edtGap", 0, 3600, 1, 0, " s");
    form->addRow("Merge gap", edtGap);

    edtDayStart = hourBox(box, "edtDayStart");
    edtEveningStart = hourBox(box, "edtEveningStart");
    edtNightStart = hourBox(box, "edtNightStart");
    edtLdnNightStart = hourBox(box, "edtLdnNightStart");
    form->addRow("Day from", edtDayStart);
    form->addRow("Evening from", edtEveningStart);
    form->addRow("Night from", edtNightStart);
    form->addRow("Ldn night from", edtLdnNightStart);
    lblPeriodsProblem = new QLabel(box);
    lblPeriodsProblem->setObjectName("lblPeriodsProblem");
    lblPeriodsProblem->setWordWrap(true);
    lblPeriodsProblem->setStyleSheet("color: #b00000");
    form->addRow(lblPeriodsProblem);

    // Connected last on purpose of order: adding the items and setting a range such as 40 to 140
    // already change values, and those signals would write half-built controls into the settings.
    connect(cboRange, &QComboBox::currentIndexChanged, this, &TfrmNoiseFigures::settingsEdited);
    for (QDoubleSpinBox *b :
         {edtOwnLevel, edtOwnRate, edtOwnThreshold, edtShift, edtThreshold, edtGap})
        connect(b, &QDoubleSpinBox::valueChanged, this, &TfrmNoiseFigures::settingsEdited);
    for (QSpinBox *b : {edtDayStart, edtEveningStart, edtNightStart, edtLdnNightStart})
        connect(b, &QSpinBox::valueChanged, this, &TfrmNoiseFigures::settingsEdited);
    return box;
}

QWidget *TfrmNoiseFigures::buildPicture(FigureChart *&chart, const char *chartName,
                                        const char *buttonName) {
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    chart = new FigureChart(page);
    chart->setObjectName(chartName);
    layout->addWidget(chart, 1);
    auto *button = new QPushButton("Export Picture...", page);
    button->setObjectName(buttonName);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(button);
    layout->addLayout(buttons);
    // chart is a reference to the member being set; the button's handler holds a plain copy of the
    // pointer.
    FigureChart *shown = chart;
    connect(button, &QPushButton::clicked, this, [this, shown] { exportPicture(*shown); });
    return page;
}

QMdiSubWindow *TfrmNoiseFigures::showIn(QMdiArea &area) {
    return addSubWindowAtSize(area, *this);
}

void TfrmNoiseFigures::closeEvent(QCloseEvent *event) {
    // Sent before the base class handles the event, while the window and its figures still exist.
    emit closed();
    QWidget::closeEvent(event);
}

void TfrmNoiseFigures::setGraph(TfrmGraph *graph) {
    // The same graph again changes nothing, but null always goes through: graph_ turns null by
    // itself when the graph is deleted, and the old figures would otherwise stay on show.
    if (graph == graph_ && graph)
        return;
    // Without this the previous graph would go on triggering work for a window that no longer
    // shows it.
    for (const QMetaObject::Connection &c : graphConnections_)
        disconnect(c);
    graphConnections_.clear();
    graph_ = graph;
    if (graph) {
        graphConnections_ << connect(graph, &TfrmGraph::readingsChanged, this,
                                     [this] { schedule(false); });
        // Cursors matter only to the readings between them.
        graphConnections_ << connect(graph, &TfrmGraph::cursorsMoved, this, [this] {
            // Looked up when the cursor moves, so switching the range needs no new connections.
            if (program_.settings.noiseFigures.betweenCursors)
                schedule(true);
        });
        // Lets go when the graph closes, without waiting for its deletion, and so empties the
        // tables.
        graphConnections_ << connect(graph, &TfrmGraph::closed, this,
                                     [this] { setGraph(nullptr); });
    }
    schedule(true);
}

void TfrmNoiseFigures::showSettings() {
    // Setting a control emits its change signal. Unguarded, the first one would run
    // settingsEdited(), which reads every control and would overwrite settings not yet shown, such
    // as criteria whose boxes are still unchecked.
    showingSettings_ = true;
    const NoiseFigureSettings &s = program_.settings.noiseFigures;
    cboRange->setCurrentIndex(s.betweenCursors ? 1 : 0);
    for (const auto &[name, box] : criterionBoxes_)
        box->setChecked(s.criteria.contains(name));
    edtOwnLevel->setValue(s.ownLevel);
    edtOwnRate->setValue(s.ownRate);
    edtOwnThreshold->setValue(s.ownThreshold.value_or(0));
    edtShift->setValue(s.shiftHours);
    edtThreshold->setValue(s.threshold.value_or(0));
    edtGap->setValue(s.mergeGapSeconds);
    edtDayStart->setValue(s.periods.dayStart);
    edtEveningStart->setValue(s.periods.eveningStart);
    edtNightStart->setValue(s.periods.nightStart);
    edtLdnNightStart->setValue(s.periods.ldnNightStart);
    showingSettings_ = false;
}

void TfrmNoiseFigures::settingsEdited() {
    if (showingSettings_)
        return;
    NoiseFigureSettings &s = program_.settings.noiseFigures;
    s.betweenCursors = cboRange->currentIndex() == 1;
    // Rebuilt from the boxes at each edit, so the criteria stand in the order of kCriterionBoxes
    // and none appears twice.
    s.criteria.clear();
    for (const auto &[name, box] : criterionBoxes_)
        if (box->isChecked())
            s.criteria << name;
    s.ownLevel = edtOwnLevel->value();
    s.ownRate = edtOwnRate->value();
    // The lowest value, 0, means no threshold; 0.1 is the first that counts as one.
    s.ownThreshold = edtOwnThreshold->value() > edtOwnThreshold->minimum()
                         ? std::optional<double>(edtOwnThreshold->value())
                         : std::nullopt;
    s.shiftHours = edtShift->value();
    s.threshold = edtThreshold->value() > edtThreshold->minimum()
                      ? std::optional<double>(edtThreshold->value())
                      : std::nullopt;
    s.mergeGapSeconds = edtGap->value();
    // Gathered apart from the settings, so that a bad set is dropped whole while the controls keep
    // what was entered. The other settings above are stored either way.
    DayPeriodHours p;
    p.dayStart = edtDayStart->value();
    p.eveningStart = edtEveningStart->value();
    p.nightStart = edtNightStart->value();
    p.ldnNightStart = edtLdnNightStart->value();
    // Periods out of order are not kept: the figures stay with the last good ones.
    if (p.valid()) {
        s.periods = p;
        lblPeriodsProblem->clear();
    } else {
        lblPeriodsProblem->setText("The day, the evening and the night must follow each other "
                                   "within the day, and the Ldn night begin after the day.");
    }
    schedule(true);
}

void TfrmNoiseFigures::schedule(bool userAction) {
    // A growing recording writes points all the time: while the figures take
    // long to work out (a recording of many hours), they follow it a few
    // times a second at most, leaving the program its time.
    const qint64 slow = lastComputeMs_ >= kSlowComputeMs ? lastComputeMs_ : 0;
    // A last run of 8 ms counts as fast and gives no delay, one of 60 ms gives 240 ms, and one of
    // 300 ms is held to 1000 ms.
    const int delay = userAction ? 0 : int(std::min<qint64>(1000, slow * 4));
    // A run already due as soon or sooner is left alone; restarting it for each new point could
    // put it off without end. A user's action, with delay 0, brings a waiting run forward.
    if (recomputeTimer_.isActive() && recomputeTimer_.remainingTime() <= delay)
        return;
    // Even a delay of 0 waits for the event loop, so changes made in one go share a single run.
    recomputeTimer_.start(delay);
}

void TfrmNoiseFigures::recompute() {
    QElapsedTimer clock;
    clock.start();
    // Asked at the time of the run, as the graph may have gone since it was scheduled. Without
    // one, the figures hold the settings and empty results.
    if (graph_)
        figures_ = graphNoiseFigures(*graph_, program_.settings.noiseFigures);
    else
        figures_ = GraphNoiseFigures{program_.settings.noiseFigures, {}, {}, {}};
    // Taken before the display, so only the calculation sets the pace in schedule().
    lastComputeMs_ = clock.elapsed();
    showFigures();
}

void TfrmNoiseFigures::showFigures() {
    const Conventions &c = program_.conventions();
    lblGraph->setText(graph_ ? graph_->windowTitle() : QString("No graph"));
    lblReadings->setText(graph_ ? readingsText(figures_, c) : QString());
    QList<QStringList> rows;
    QStringList whole;
    // New for each showing, so reasons from earlier figures do not linger in the notes.
    ReasonNumbers numbers;
    if (graph_)
        for (const NoiseFigureRow &r : noiseFigureRows(figures_, c)) {
            rows << QStringList{r.figure, r.value, numbers.mark(r.word, r.reasons)};
            whole << r.exactness;
        }
    // Must come before the tooltips below: it creates the items they are set on, and gives each
    // cell its own text as tooltip, which the loop then replaces in the third column.
    fillTable(grdFigures, rows);
    // The whole wording where the pointer rests.
    for (int r = 0; r < whole.size(); ++r)
        grdFigures->item(r, 2)->setToolTip(whole[r]);
    // Read after the loop, when every figure has handed in its reasons.
    lblReasons->setText(numbers.notes().join("\n"));
    fillTable(grdHours, graph_ ? hourRows(figures_, c) : QList<QStringList>());
    QList<QStringList> events = graph_ ? eventRows(figures_, c) : QList<QStringList>();
    // Of 2500 events the first 2000 are listed; figures_ still holds what it was given.
    if (events.size() > kMostEventRows)
        events = events.mid(0, kMostEventRows);
    fillTable(grdEvents, events);
    // Drawn without a graph too: the empty figures clear the earlier picture and bring up the
    // chart's empty text.
    drawHourlyLevels(*picHours, figures_, c);
    drawDoseBuildUp(*picDose, figures_, c);
}

void TfrmNoiseFigures::exportPicture(FigureChart &chart) {
    // The size on screen is what the user is offered first; a chart that is not visible offers
    // 1200 by 700 instead.
    const QSize shown = chart.isVisible() ? chart.size() : QSize(1200, 700);
    const std::optional<QSize> size = askPictureSize(this, shown);
    // No size means nothing was chosen, and the export ends before a file name is asked for.
    if (!size)
        return;
    const QString name =
        askFileName(this, saveRequest(program_, {{"PNG picture(*.png)", "*.PNG"}}, "PNG"));
    if (name.isEmpty())
        return;
    // The picture is saved to the path that writeThrough() passes in, not straight to the chosen
    // name.
    writeThrough(this, name, [&](const QString &staged) {
        return chart.savePng(staged, size->width(), size->height());
    });
}

TfrmGraph *TfrmNoiseFigures::graph() const {
    // Null when none is set and also once the graph has been deleted, as graph_ is a QPointer.
    return graph_;
}
