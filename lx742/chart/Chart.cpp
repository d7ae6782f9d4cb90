/*
 * Keeps everything a chart shows in one ChartContent and draws it through QCustomPlot. Setters
 * change the content first, mark the affected subset plots as out of date where points or null
 * values changed, and then queue a replot. The beforeReplot signal runs prepareDrawing, which
 * brings the graphs up to date and then sets the axis ranges, so work done by many writes is paid
 * for once per redraw. Pictures and printing bypass that signal and call prepareDrawing
 * themselves. While the zoom stack holds an entry, the axis ranges belong to the zoom, and neither
 * settings nor new points move them.
 */
#include "chart/Chart.h"

#include "chart/AnnotationLayer.h"
#include "chart/ChartCustomizeDialog.h"
#include "chart/ChartStateCodec.h"
#include "chart/DateTimeTicker.h"
#include "chart/SubsetPlot.h"

#include "chart/PlotPainting.h"

#include <qcustomplot.h>

#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace lx742 {

namespace {

// Drags shorter than this are clicks, not zooms.
constexpr int kClickSlack = 3;
// Indexed by cursor number, 0 or 1, in the same order as cursorLines and cursorTexts.
const QColor kCursorColors[2] = {QColor(Qt::blue), QColor(Qt::red)};
// Pure blue is all but invisible on a dark plot: cursor A's text takes this
// lighter blue there (about 7:1 against black).
const QColor kLightCursorBlue(80, 160, 255);

// The index must be 0 or 1, as it goes straight into the colour table. Grey levels run from 0 to
// 255: on black (0) cursor 0 gets the lighter blue, on white (255) or a middle grey of 128 it
// keeps pure blue. Cursor 1 is red on both.
QColor cursorTextColor(int index, const QColor &background) {
    if (index == 0 && qGray(background.rgb()) < 128)
        return kLightCursorBlue;
    return kCursorColors[index];
}

Qt::PenStyle penStyle(GridStyle style) {
    switch (style) {
    case GridStyle::Solid:
        return Qt::SolidLine;
    case GridStyle::Dash:
        return Qt::DashLine;
    case GridStyle::Dot:
        return Qt::DotLine;
    case GridStyle::DashDot:
        return Qt::DashDotLine;
    case GridStyle::None:
        return Qt::NoPen;
    }
    // Reached only by a value that is none of the enumerators, such as a number cast to GridStyle.
    return Qt::DotLine;
}

// Drops a leading '|' together with the character after it: "|2Peak" becomes "Peak". A lone "|" is
// too short to hold a code and stays. The text is taken by value, so the caller's copy keeps its
// code.
QString withoutPlacementCode(QString text) {
    if (text.size() >= 2 && text.at(0) == QLatin1Char('|'))
        text.remove(0, 2);
    return text;
}

} // namespace

// Two sizes must stay in step: subsetPlots has one entry per content.subsets entry, and each
// subset's x and y hold content.points values. resizeSubsets restores both, so it has to run after
// anything that changes either count.
struct Chart::Private {
    Chart *q = nullptr;
    QCustomPlot *plot = nullptr;
    QCPTextElement *mainTitle = nullptr;
    QCPTextElement *subTitle = nullptr;
    ChartContent content;
    std::vector<SubsetPlot> subsetPlots;
    struct Ranges {
        QCPRange x;
        QCPRange y;
    };
    // The ranges of both axes as they were before each zoom, oldest first. An empty stack means
    // the chart is not zoomed, and applyScales relies on that.
    std::vector<Ranges> zoomStack;
    AnnotationLayer *annotationLayer = nullptr;
    // Null until drawCursor first runs for that index. The constructor's applySettings makes both
    // pairs, so the public methods can use them without a null test.
    QCPItemStraightLine *cursorLines[2] = {};
    QCPItemText *cursorTexts[2] = {};
    QPoint lastMouse;
    QPoint pressPos;
    bool lastCustomizeAccepted = false;
    // Reports pointsChanged once after a run of writes.
    QTimer pointsTimer;

    // The one bounds check for access to single points. It tests both the subset and the point
    // index, so a non-null result may be indexed at i in x as well as in y.
    Subset *subset(int s, int i) {
        if (s < 0 || s >= int(content.subsets.size()) || i < 0 || i >= content.points)
            return nullptr;
        return &content.subsets[size_t(s)];
    }
    // Casting const away is harmless here, as the other overload only reads.
    const Subset *subset(int s, int i) const { return const_cast<Private *>(this)->subset(s, i); }

    // Queued replots are merged until the event loop runs, so calling this for each written point
    // still costs one redraw.
    void schedule() { plot->replot(QCustomPlot::rpQueuedReplot); }
    // Cheap enough for every point a recording writes.
    void pointsWritten() {
        // A timer already running is left alone: its one timeout reports the later writes too.
        if (!pointsTimer.isActive())
            pointsTimer.start();
    }

    // Also serves a change of the point count and a restored state, so it resizes the arrays of
    // all subsets, not only of new ones. Values that still fit are kept; added points get x 0 and
    // the null value as y.
    void resizeSubsets(int count) {
        count = qMax(0, count);
        content.subsets.resize(size_t(count));
        for (Subset &s : content.subsets) {
            s.x.resize(size_t(content.points), 0.0);
            s.y.resize(size_t(content.points), float(content.settings.nullValueY));
        }
        // Graphs go from the back, so that each one left keeps the index of its subset. The
        // SubsetPlot is dropped right after its graph, which removeGraph has deleted.
        while (int(subsetPlots.size()) > count) {
            plot->removeGraph(subsetPlots.back().plot());
            subsetPlots.pop_back();
        }
        while (int(subsetPlots.size()) < count) {
            QCPGraph *graph = plot->addGraph();
            graph->setAdaptiveSampling(true);
            subsetPlots.emplace_back(graph);
        }
        // Array lengths may have changed for any subset, and graphs just added have no pen of
        // their own yet.
        invalidateAll();
        applySubsetPens();
    }

    void resizePoints(int count) {
        // Set before the call below, which reads it as the new length of every array.
        content.points = qMax(0, count);
        resizeSubsets(int(content.subsets.size()));
    }

    void invalidateAll() {
        for (SubsetPlot &p : subsetPlots)
            p.invalidate();
    }

    void syncAll() {
        for (size_t s = 0; s < subsetPlots.size(); ++s)
            subsetPlots[s].sync(content.subsets[s], content.points, content.settings.nullValueY);
    }

    // Drawing outside a replot (pictures, printing) skips beforeReplot.
    void prepareDrawing() {
        // The order matters: automatic scales are worked out from the graphs' data, which must
        // hold the latest points by then.
        syncAll();
        applyScales();
    }

    // Does nothing while zoomed; otherwise the replot that follows a zoom would set the full range
    // again. undoZoom calls it once the stack is empty. The x axis is settled before the y axis,
    // because automatic y scaling looks only at points inside the x range.
    void applyScales() {
        if (!zoomStack.empty())
            return;
        const ChartSettings &st = content.settings;
        bool found = false;
        if (st.manualScaleX) {
            plot->xAxis->setRange(st.manualMinX, st.manualMaxX);
        } else {
            QCPRange range;
            for (const SubsetPlot &p : subsetPlots) {
                bool ok = false;
                // A graph without data reports no range and must not take part.
                const QCPRange r = p.plot()->getKeyRange(ok);
                if (!ok)
                    continue;
                // The first range replaces the default one instead of widening it, as the default
                // would pull 0 into the scale. Subsets covering 5 to 10 and 8 to 20 give 5 to 20.
                range = found ? range.expanded(r) : r;
                found = true;
            }
            // With no data at all the axis keeps the range it had.
            if (found)
                plot->xAxis->setRange(range);
        }
        if (st.manualScaleY) {
            plot->yAxis->setRange(st.manualMinY, st.manualMaxY);
        } else {
            for (const SubsetPlot &p : subsetPlots)
                p.plot()->rescaleValueAxis(false, true);
        }
    }

    void applySubsetPens() {
        const ChartSettings &st = content.settings;
        for (size_t s = 0; s < subsetPlots.size(); ++s) {
            QColor color = Qt::yellow;
            // Subsets beyond the end of the colour list share its last colour: with two colours,
            // the third subset looks like the second. An empty list leaves them all yellow.
            if (!st.subsetLineColors.isEmpty())
                color = st.subsetLineColors.value(int(s), st.subsetLineColors.last());
            // Width 0 is Qt's cosmetic pen, one pixel wide at any scale; negative widths are
            // raised to it.
            subsetPlots[s].plot()->setPen(QPen(color, qMax(0, st.lineWidth)));
        }
    }

    void styleAxis(QCPAxis *axis, const QColor &lineColor, const QColor &labelColor) {
        const ChartSettings &st = content.settings;
        axis->setBasePen(QPen(lineColor));
        axis->setTickPen(QPen(lineColor));
        axis->setSubTickPen(QPen(lineColor));
        axis->setTickLabelColor(labelColor);
        axis->setLabelColor(labelColor);
        // The grid takes the graph's foreground colour for both axes, even where the axis line has
        // a colour of its own. The zero line gets the same pen, so it does not stand out from the
        // grid.
        QPen grid(st.graphForeColor, 0, penStyle(st.gridStyle));
        axis->grid()->setPen(grid);
        axis->grid()->setZeroLinePen(grid);
        axis->grid()->setVisible(st.gridStyle != GridStyle::None);
    }

    // Carries all settings over to the plot, whichever of them changed. It needs the title
    // elements to exist, so the constructor calls it last.
    void applySettings() {
        const ChartSettings &st = content.settings;
        plot->setBackground(QBrush(st.deskColor));
        plot->axisRect()->setBackground(QBrush(st.graphBackColor));
        mainTitle->setText(st.mainTitle);
        mainTitle->setTextColor(st.textColor);
        subTitle->setText(st.subTitle);
        subTitle->setTextColor(st.textColor);
        plot->xAxis->setLabel(st.xAxisLabel);
        plot->yAxis->setLabel(st.yAxisLabel);
        styleAxis(plot->xAxis, st.graphForeColor, st.textColor);
        styleAxis(plot->yAxis, st.yAxisColor, st.yAxisColor);
        applySubsetPens();
        // In custom mode QCustomPlot only reports the dragged rectangle and leaves the axes alone.
        // zoomToPixels does the zooming, which lets it save the ranges for undoZoom first.
        plot->setSelectionRectMode(st.allowZooming == ZoomMode::None ? QCP::srmNone
                                                                     : QCP::srmCustom);
        // The cursors depend on the settings as well: the background decides the text colour, and
        // showVertLineAnnotations whether they are seen.
        drawCursor(0);
        drawCursor(1);
        applyScales();
    }

    // Brings the plot items of one cursor in line with the content. The items are made on the
    // first call, then moved and hidden or shown, never removed; the plot owns them.
    void drawCursor(int index) {
        const LineCursor &c = content.cursors[index];
        const bool shown = c.set && content.settings.showVertLineAnnotations;
        if (!cursorLines[index]) {
            cursorLines[index] = new QCPItemStraightLine(plot);
            cursorLines[index]->setPen(QPen(kCursorColors[index]));
            cursorTexts[index] = new QCPItemText(plot);
            // Only y becomes a ratio of the axis rectangle, where 0 is the top edge; x stays a
            // data coordinate. The text therefore follows its line sideways but keeps its height
            // when the y scale changes.
            cursorTexts[index]->position->setTypeY(QCPItemPosition::ptAxisRectRatio);
            cursorTexts[index]->setPositionAlignment(Qt::AlignLeft | Qt::AlignTop);
            cursorTexts[index]->setTextAlignment(Qt::AlignLeft);
            cursorTexts[index]->setPadding(QMargins(3, 2, 3, 2));
        }
        cursorTexts[index]->setColor(cursorTextColor(index, content.settings.graphBackColor));
        // Two points with the same x make the line vertical; the y values 0 and 1 only have to
        // differ.
        cursorLines[index]->point1->setCoords(c.x, 0);
        cursorLines[index]->point2->setCoords(c.x, 1);
        cursorTexts[index]->position->setCoords(c.x, 0);
        cursorTexts[index]->setText(withoutPlacementCode(c.text));
        cursorLines[index]->setVisible(shown);
        cursorTexts[index]->setVisible(shown);
    }

    // Both indexes must have been checked already, as setPoint does through subset().
    void pointWritten(int s, int i) {
        subsetPlots[size_t(s)].pointWritten(content.subsets[size_t(s)], content.points, i,
                                            content.settings.nullValueY);
        pointsWritten();
        schedule();
    }

    void mouseReleased(const QPoint &pos) {
        // The distance is the sum of both directions: 2 across and 1 down is 3 and still a click,
        // 2 and 2 is a drag.
        if ((pos - pressPos).manhattanLength() > kClickSlack)
            return;
        emit q->clicked(pos);
        if (content.settings.allowDataHotSpots)
            findDataPoint(pos);
    }

    // Finds the nearest point within 6 pixels by going through every point of every subset.
    // Distances are compared squared, which spares the root: a point 3 across and 4 down gives 25,
    // within the limit of 36, and from then on only points at 25 or less can replace it. Of
    // equally near points the last one wins.
    void findDataPoint(const QPoint &pos) {
        const double limit = 6.0;
        double best = limit * limit;
        int bestSubset = -1, bestIndex = -1;
        for (int s = 0; s < int(content.subsets.size()); ++s) {
            const Subset &sub = content.subsets[size_t(s)];
            for (int i = 0; i < content.points; ++i) {
                if (isNullPoint(sub.y[size_t(i)], content.settings.nullValueY))
                    continue;
                const double dx = plot->xAxis->coordToPixel(sub.x[size_t(i)]) - pos.x();
                const double dy = plot->yAxis->coordToPixel(sub.y[size_t(i)]) - pos.y();
                if (dx * dx + dy * dy <= best) {
                    best = dx * dx + dy * dy;
                    bestSubset = s;
                    bestIndex = i;
                }
            }
        }
        if (bestSubset >= 0)
            emit q->dataPointClicked(bestSubset, bestIndex);
    }
};

Chart::Chart(QWidget *parent) : QWidget(parent), d(std::make_unique<Private>()) {
    d->q = this;
    d->pointsTimer.setSingleShot(true);
    // An interval of 0 fires as soon as control returns to the event loop, so a loop of writes
    // ends in one pointsChanged.
    d->pointsTimer.setInterval(0);
    connect(&d->pointsTimer, &QTimer::timeout, this, &Chart::pointsChanged);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    d->plot = new QCustomPlot(this);
    d->plot->setObjectName(QStringLiteral("plot"));
    layout->addWidget(d->plot);
    d->plot->setNoAntialiasingOnDrag(true);
    d->plot->xAxis->setTicker(QSharedPointer<QCPAxisTicker>(new DateTimeTicker));
    // Each insertion at row 0 pushes the axis rectangle down, to row 2 in the end, which frees
    // rows 0 and 1 for the titles.
    d->plot->plotLayout()->insertRow(0);
    d->plot->plotLayout()->insertRow(0);
    d->mainTitle =
        new QCPTextElement(d->plot, QString(), QFont(QStringLiteral("Times New Roman"), 12));
    d->subTitle =
        new QCPTextElement(d->plot, QString(), QFont(QStringLiteral("Times New Roman"), 10));
    d->plot->plotLayout()->addElement(0, 0, d->mainTitle);
    d->plot->plotLayout()->addElement(1, 0, d->subTitle);
    d->plot->setSelectionRectMode(QCP::srmCustom);
    // Above the subsets' lines and the cursors, as notes placed on the graph.
    d->plot->addLayer(QStringLiteral("annotations"), d->plot->layer(QStringLiteral("main")),
                      QCustomPlot::limAbove);
    // The layer keeps a reference to this content, so the content must be changed or assigned in
    // place and never moved to another object.
    d->annotationLayer = new AnnotationLayer(d->plot, QStringLiteral("annotations"), d->content);

    // Covers replots the chart did not ask for itself, such as those after a resize.
    connect(d->plot, &QCustomPlot::beforeReplot, this, [this] { d->prepareDrawing(); });
    connect(d->plot->selectionRect(), &QCPSelectionRect::accepted, this,
            [this](const QRect &rect, QMouseEvent *) { zoomToPixels(rect); });
    connect(d->plot, &QCustomPlot::mouseMove, this, [this](QMouseEvent *event) {
        d->lastMouse = event->pos();
        emit mouseMoved(d->lastMouse);
    });
    connect(d->plot, &QCustomPlot::mousePress, this,
            [this](QMouseEvent *event) { d->lastMouse = d->pressPos = event->pos(); });
    connect(d->plot, &QCustomPlot::mouseRelease, this, [this](QMouseEvent *event) {
        d->lastMouse = event->pos();
        d->mouseReleased(event->pos());
    });

    // The plot starts with one subset and no saved zoom. Applying the settings afterwards also
    // creates the cursor items.
    d->resizeSubsets(1);
    d->applySettings();
}

Chart::~Chart() = default;

int Chart::subsets() const {
    return int(d->content.subsets.size());
}

void Chart::setSubsets(int count) {
    d->resizeSubsets(count);
    d->pointsWritten();
    d->schedule();
}

int Chart::points() const {
    return d->content.points;
}

void Chart::setPoints(int count) {
    d->resizePoints(count);
    d->pointsWritten();
    d->schedule();
}

double Chart::x(int subset, int i) const {
    const Subset *s = d->subset(subset, i);
    return s ? s->x[size_t(i)] : 0.0;
}

// A point outside the chart reads as the null value, the same value an empty point holds, while
// x() gives 0 for it.
float Chart::y(int subset, int i) const {
    const Subset *s = d->subset(subset, i);
    return s ? s->y[size_t(i)] : float(d->content.settings.nullValueY);
}

// Writes outside the current subsets and points are ignored; the chart does not grow to take them.
void Chart::setPoint(int subset, int i, double x, float y) {
    Subset *s = d->subset(subset, i);
    if (!s)
        return;
    s->x[size_t(i)] = x;
    s->y[size_t(i)] = y;
    d->pointWritten(subset, i);
}

// Copies at most points() values: with 100 points, a count of 150 stores the first 100. Points
// after the block keep their values. Both arrays must hold as many values as are copied.
void Chart::setPointBlock(int subset, const double *x, const float *y, int count) {
    if (subset < 0 || subset >= subsets())
        return;
    Subset &s = d->content.subsets[size_t(subset)];
    count = qBound(0, count, d->content.points);
    std::copy(x, x + count, s.x.begin());
    std::copy(y, y + count, s.y.begin());
    // The whole subset is marked once here, instead of reporting each point as setPoint does.
    d->subsetPlots[size_t(subset)].invalidate();
    d->pointsWritten();
    d->schedule();
}

void Chart::setX(int subset, int i, double x) {
    setPoint(subset, i, x, y(subset, i));
}

void Chart::setY(int subset, int i, float y) {
    setPoint(subset, i, x(subset, i), y);
}

bool Chart::isNull(int subset, int i) const {
    return isNullPoint(y(subset, i), d->content.settings.nullValueY);
}

// Empties the values but keeps the number of points, so the arrays still match content.points.
void Chart::clearSubset(int subset) {
    if (subset < 0 || subset >= subsets())
        return;
    Subset &s = d->content.subsets[size_t(subset)];
    std::fill(s.x.begin(), s.x.end(), 0.0);
    std::fill(s.y.begin(), s.y.end(), float(d->content.settings.nullValueY));
    d->subsetPlots[size_t(subset)].invalidate();
    d->pointsWritten();
    d->schedule();
}

QVector<QPointF> Chart::drawnPoints(int subset) const {
    QVector<QPointF> out;
    if (subset < 0 || subset >= subsets())
        return out;
    // Writes may still be waiting for the queued replot; syncing here makes the answer include
    // them.
    d->syncAll();
    const auto data = d->subsetPlots[size_t(subset)].plot()->data();
    for (auto it = data->constBegin(); it != data->constEnd(); ++it)
        out.append(QPointF(it->key, it->value));
    return out;
}

const ChartSettings &Chart::settings() const {
    return d->content.settings;
}

void Chart::setSettings(const ChartSettings &settings) {
    // Compared before the assignment below overwrites the old value. A new null value changes
    // which points count as empty, so all graphs have to be built again.
    if (settings.nullValueY != d->content.settings.nullValueY)
        d->invalidateAll();
    d->content.settings = settings;
    d->applySettings();
    d->schedule();
}

// Works on a copy and goes through setSettings, like the other setters of single settings here.
// While the chart is zoomed the new scale is stored but shows only after the last zoom is undone.
void Chart::setManualScaleX(double min, double max) {
    ChartSettings s = settings();
    s.manualScaleX = true;
    s.manualMinX = min;
    s.manualMaxX = max;
    setSettings(s);
}

void Chart::setAutomaticScaleX() {
    ChartSettings s = settings();
    s.manualScaleX = false;
    setSettings(s);
}

void Chart::setManualScaleY(double min, double max) {
    ChartSettings s = settings();
    s.manualScaleY = true;
    s.manualMinY = min;
    s.manualMaxY = max;
    setSettings(s);
}

// A pair rather than a position: x() is the lower end of the range and y() the upper.
QPointF Chart::visibleRangeX() const {
    return {d->plot->xAxis->range().lower, d->plot->xAxis->range().upper};
}

QPointF Chart::visibleRangeY() const {
    return {d->plot->yAxis->range().lower, d->plot->yAxis->range().upper};
}

void Chart::zoomToPixels(const QRect &pixelRect) {
    const ZoomMode mode = settings().allowZooming;
    // A rectangle dragged to the left or upwards has negative sizes until it is normalized.
    const QRect r = pixelRect.normalized();
    // The height counts only when y is zoomed too: a drag 40 wide and 1 high zooms in a horizontal
    // mode but is dropped in HorizontalPlusVertical.
    if (mode == ZoomMode::None || r.width() < kClickSlack ||
        (mode == ZoomMode::HorizontalPlusVertical && r.height() < kClickSlack))
        return;
    // Must come before the zoom, while the axes still have the old ranges. Both are saved even if
    // only x changes, so undoZoom need not know the mode.
    d->zoomStack.push_back({d->plot->xAxis->range(), d->plot->yAxis->range()});
    QList<QCPAxis *> axes{d->plot->xAxis};
    if (mode == ZoomMode::HorizontalPlusVertical)
        axes << d->plot->yAxis;
    d->plot->axisRect()->zoom(QRectF(r), axes);
    d->schedule();
    emit zoomed();
}

bool Chart::canUndoZoom() const {
    return !d->zoomStack.empty();
}

// Steps back one zoom at a time; without one it does nothing.
void Chart::undoZoom() {
    if (d->zoomStack.empty())
        return;
    const Private::Ranges r = d->zoomStack.back();
    d->zoomStack.pop_back();
    d->plot->xAxis->setRange(r.x);
    d->plot->yAxis->setRange(r.y);
    // Back at the start: scales set while zoomed take effect now.
    d->applyScales();
    d->schedule();
}

// An annotation already stored at this index is replaced.
void Chart::setGraphAnnotation(int index, const GraphAnnotation &annotation) {
    d->content.annotations.insert(index, annotation);
    d->schedule();
}

GraphAnnotation Chart::graphAnnotation(int index) const {
    return d->content.annotations.value(index);
}

bool Chart::hasGraphAnnotation(int index) const {
    return d->content.annotations.contains(index);
}

bool Chart::isGraphAnnotationShown(int index) const {
    return d->annotationLayer->isShown(index);
}

void Chart::setLineCursor(int index, double x, const QString &text) {
    if (index < 0 || index > 1)
        return;
    // The text is stored with its placement code, and lineCursor() returns it that way; drawCursor
    // strips the code for display only.
    d->content.cursors[index] = {true, x, text};
    d->drawCursor(index);
    d->schedule();
}

QColor Chart::lineCursorTextColor(int index) const {
    return index == 0 || index == 1 ? d->cursorTexts[index]->color() : QColor();
}

LineCursor Chart::lineCursor(int index) const {
    return index == 0 || index == 1 ? d->content.cursors[index] : LineCursor();
}

bool Chart::isLineCursorShown(int index) const {
    return (index == 0 || index == 1) && d->cursorLines[index]->visible();
}

void Chart::setShowVertLineAnnotations(bool show) {
    ChartSettings s = settings();
    s.showVertLineAnnotations = show;
    setSettings(s);
}

Weighting Chart::weighting() const {
    return d->content.weighting;
}

void Chart::setWeighting(Weighting weighting) {
    d->content.weighting = weighting;
}

QRect Chart::plotRect() const {
    // The layout is worked out on redraw; a size change since then moves it.
    if (d->plot->size() != d->plot->viewport().size())
        d->plot->replot(QCustomPlot::rpImmediateRefresh);
    // From the plot widget's coordinates to the chart's own, which pixelToData, dataToPixel and
    // lastMousePosition use as well.
    return d->plot->axisRect()->rect().translated(d->plot->pos());
}

QPointF Chart::pixelToData(const QPointF &pixel) const {
    const QPointF p = pixel - d->plot->pos();
    return {d->plot->xAxis->pixelToCoord(p.x()), d->plot->yAxis->pixelToCoord(p.y())};
}

QPointF Chart::dataToPixel(const QPointF &data) const {
    return QPointF(d->plot->xAxis->coordToPixel(data.x()), d->plot->yAxis->coordToPixel(data.y())) +
           d->plot->pos();
}

QPoint Chart::lastMousePosition() const {
    return d->lastMouse + d->plot->pos();
}

QStringList Chart::timeLabels() const {
    // These are the labels of the axis's last tick calculation, so changes still waiting for a
    // replot are not in them.
    const QVector<QString> labels = d->plot->xAxis->tickVectorLabels();
    return QStringList(labels.begin(), labels.end());
}

bool Chart::customize(QWidget *parent, int pages) {
    ChartCustomizeDialog dialog(settings(), parent ? parent : this,
                                ChartCustomizeDialog::Pages(pages));
    // Closing with OK but without a change counts as not accepted, and nothing is applied.
    const bool accepted = dialog.exec() == QDialog::Accepted && dialog.settings() != settings();
    if (accepted)
        setSettings(dialog.settings());
    // Stored before the signal, so that a slot can already ask lastCustomizeAccepted().
    d->lastCustomizeAccepted = accepted;
    emit customizeFinished(accepted);
    return accepted;
}

bool Chart::lastCustomizeAccepted() const {
    return d->lastCustomizeAccepted;
}

void Chart::render(QPainter *painter, const QRect &target) {
    d->prepareDrawing();
    paintPlot(*d->plot, painter, target);
}

QPixmap Chart::toPixmap(const QSize &size) {
    d->prepareDrawing();
    return d->plot->toPixmap(size.width(), size.height());
}

bool Chart::savePng(const QString &fileName, int width, int height) {
    d->prepareDrawing();
    return d->plot->savePng(fileName, width, height);
}

bool Chart::savePdf(const QString &fileName, int width, int height) {
    d->prepareDrawing();
    return d->plot->savePdf(fileName, width, height);
}

// The result tells whether the user confirmed the dialog; on cancel nothing is sent to the
// printer.
bool Chart::printDialog(QWidget *parent) {
    QPrinter printer;
    QPrintDialog dialog(&printer, parent ? parent : this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    print(&printer);
    return true;
}

void Chart::print(QPrinter *printer) {
    QPainter painter(printer);
    // The painter stays inactive when the printer cannot be started, and drawing is skipped.
    if (!painter.isActive())
        return;
    const QRect page = painter.viewport();
    // Laid out at the chart's own size, then scaled to the page width.
    const QSize logical = d->plot->size().isEmpty() ? QSize(1200, 600) : d->plot->size();
    // One factor for both directions keeps the proportions: a page 4800 wide and a plot of 1200 by
    // 600 give 4, so the chart covers 4800 by 2400. Fonts and line widths grow with it. The
    // fallback size keeps the divisor from being 0.
    const double scale = double(page.width()) / logical.width();
    painter.scale(scale, scale);
    render(&painter, QRect(QPoint(0, 0), logical));
}

// Redraws before returning, unlike refresh(), which only queues the redraw.
void Chart::replotNow() {
    d->plot->replot(QCustomPlot::rpImmediateRefresh);
}

void Chart::refresh() {
    d->schedule();
}

QByteArray Chart::saveState() const {
    return ChartStateCodec::encode(d->content);
}

bool Chart::restoreState(const QByteArray &block) {
    // Decoded into a separate object, so that a block that cannot be read leaves the chart as it
    // was.
    ChartContent decoded;
    if (!ChartStateCodec::decode(block, decoded))
        return false;
    d->content = std::move(decoded);
    // Saved ranges belong to the old content. They must go before applySettings, since applyScales
    // would otherwise leave the axes untouched.
    d->zoomStack.clear();
    // The count is already right in the content; the call matches the number of graphs and the
    // array lengths to it.
    d->resizeSubsets(int(d->content.subsets.size()));
    d->applySettings();
    d->pointsWritten();
    d->schedule();
    return true;
}

// A reference to the live content: later changes to the chart show through it, and it must not
// outlive the chart.
const ChartContent &Chart::content() const {
    return d->content;
}

} // namespace lx742
