/*
 * Draws a figure of bars, lines and horizontal levels over a time axis, with a title, a legend and
 * a text for when there is nothing to plot. The setters for series, levels, value range and empty
 * text store their input and then run one rebuild, which throws away the plotted objects and
 * creates them again from the stored data. The setters can therefore be called in any order. Title
 * and axis labels go straight to the plot and only queue a redraw. Queries answer from the stored
 * series, not from the plot.
 */
#include "chart/FigureChart.h"

#include "chart/DateTimeTicker.h"

#include "chart/PlotPainting.h"

#include <qcustomplot.h>

#include <QVBoxLayout>

#include <algorithm>

namespace lx742 {

struct FigureChart::Private {
    QCustomPlot *plot = nullptr;
    QCPTextElement *title = nullptr;
    QCPItemText *emptyText = nullptr;
    QVector<Series> bars, lines;
    QVector<Level> levels;
    QList<QCPAbstractItem *> levelItems;
    // The lower end is fixed, while upper is only the least upper end: higher values or levels
    // push the axis further up.
    double lower = 0, upper = 100;

    // The level items are removed one by one because emptyText is an item of the same plot and has
    // to survive every rebuild.
    void clearPlottables() {
        plot->clearPlottables();
        for (QCPAbstractItem *item : levelItems)
            plot->removeItem(item);
        levelItems.clear();
    }

    void rebuild(double barWidth) {
        clearPlottables();
        double top = upper;
        QCPRange keys;
        bool anyKey = false;
        const auto extend = [&](const Series &s) {
            for (int i = 0; i < s.x.size(); ++i) {
                // The first key starts the range, so the default 0 of QCPRange never stretches the
                // axis back to 1899.
                keys = anyKey ? QCPRange(std::min(keys.lower, s.x[i]), std::max(keys.upper, s.x[i]))
                              : QCPRange(s.x[i], s.x[i]);
                anyKey = true;
            }
            for (const double v : s.y)
                top = std::max(top, v);
        };
        for (const Series &s : bars) {
            extend(s);
            auto *b = new QCPBars(plot->xAxis, plot->yAxis);
            b->setName(s.name);
            b->setWidth(barWidth);
            b->setPen(QPen(s.color.darker(130)));
            b->setBrush(s.color);
            b->setData(s.x, s.y);
            if (s.x.isEmpty())
                b->removeFromLegend();
        }
        const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                       Qt::DashDotDotLine};
        int k = 0;
        for (const Series &s : lines) {
            extend(s);
            QCPGraph *g = plot->addGraph();
            g->setName(s.name);
            // Styles repeat after five lines, so the sixth is solid again and differs from the
            // first by colour only.
            g->setPen(QPen(s.color, 2, styles[k++ % 5]));
            g->setLineStyle(QCPGraph::lsLine);
            // The true says the keys are already ascending; the library then skips sorting, so
            // callers must supply lines in time order. Bars are sorted by the library.
            g->setData(s.x, s.y, true);
            if (s.x.isEmpty())
                g->removeFromLegend();
        }
        for (const Level &l : levels) {
            top = std::max(top, l.y);
            auto *line = new QCPItemStraightLine(plot);
            line->setPen(QPen(l.color, 1.5, Qt::DashLine));
            // A straight line runs on across the whole plot, so x 0 and 1 only give it a
            // horizontal direction.
            line->point1->setCoords(0, l.y);
            line->point2->setCoords(1, l.y);
            auto *text = new QCPItemText(plot);
            // Only X becomes a fraction of the plot width: the text stays 1 % from the left edge
            // at any time range, while Y still follows the level's value.
            text->position->setTypeX(QCPItemPosition::ptAxisRectRatio);
            text->position->setCoords(0.01, l.y);
            text->setPositionAlignment(Qt::AlignLeft | Qt::AlignBottom);
            text->setColor(l.color);
            text->setText(l.text);
            levelItems << line << text;
        }
        if (anyKey) {
            // Room for half a bar at either end; lines need only a little.
            bool anyBar = false;
            for (const Series &b : bars)
                anyBar = anyBar || !b.x.isEmpty();
            // For 24 hourly bars of width 0.033 days the span is 0.958 and 2 % of it 0.019, so the
            // bar width wins. A single line point has span 0 and gets one second on each side,
            // which keeps the range from being empty.
            const double margin = std::max(anyBar ? barWidth : 1.0 / 86400,
                                           (keys.upper - keys.lower) * 0.02);
            plot->xAxis->setRange(keys.lower - margin, keys.upper + margin);
        } else {
            plot->xAxis->setRange(0, 1);
        }
        // Headroom of 8 %: with lower 0 and a highest value of 110 the axis ends at 118.8.
        plot->yAxis->setRange(lower, top + (top - lower) * 0.08);
        // Levels alone do not count as data, so the empty text can appear together with them.
        emptyText->setVisible(!anyKey && !emptyText->text().isEmpty());
        plot->legend->setVisible(plot->legend->itemCount() > 0);
        // Queued, so several setters called in a row lead to one drawing.
        plot->replot(QCustomPlot::rpQueuedReplot);
    }

    // In days, as the time axis is: 0.8 of an hour, which leaves a gap between hourly bars.
    double barWidth = 1.0 / 24 * 0.8;
};

FigureChart::FigureChart(QWidget *parent) : QWidget(parent), d(std::make_unique<Private>()) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    d->plot = new QCustomPlot(this);
    d->plot->setObjectName(QStringLiteral("plot"));
    layout->addWidget(d->plot);
    d->plot->setBackground(Qt::white);
    d->plot->xAxis->setTicker(QSharedPointer<QCPAxisTicker>(new DateTimeTicker));
    // Moves the axis rectangle down to row 1, freeing row 0 for the title; the legend's insertion
    // below moves it on to row 2.
    d->plot->plotLayout()->insertRow(0);
    // The widget's own font: one without a family cannot be recorded into
    // the vector picture a report is drawn with.
    QFont titleFont = font();
    titleFont.setPointSize(11);
    titleFont.setBold(true);
    d->title = new QCPTextElement(d->plot, QString(), titleFont);
    d->plot->plotLayout()->addElement(0, 0, d->title);
    // The legend in a row of its own under the title, clear of the bars and the levels.
    d->plot->legend->setVisible(true);
    d->plot->axisRect()->insetLayout()->take(d->plot->legend);
    d->plot->plotLayout()->insertRow(1);
    d->plot->plotLayout()->addElement(1, 0, d->plot->legend);
    // A tiny stretch leaves nearly all the height to the plot.
    d->plot->plotLayout()->setRowStretchFactor(1, 0.001);
    d->plot->legend->setFillOrder(QCPLegend::foColumnsFirst);
    d->plot->legend->setBorderPen(Qt::NoPen);
    d->plot->legend->setMargins(QMargins(0, 0, 0, 0));
    d->emptyText = new QCPItemText(d->plot);
    d->emptyText->position->setType(QCPItemPosition::ptAxisRectRatio);
    d->emptyText->position->setCoords(0.5, 0.5);
    d->emptyText->setVisible(false);
    // Has to come last, because rebuild uses the legend and emptyText.
    d->rebuild(d->barWidth);
}

FigureChart::~FigureChart() = default;

void FigureChart::setTitle(const QString &title) {
    d->title->setText(title);
    d->plot->replot(QCustomPlot::rpQueuedReplot);
}

void FigureChart::setAxisLabels(const QString &x, const QString &y) {
    d->plot->xAxis->setLabel(x);
    d->plot->yAxis->setLabel(y);
    d->plot->replot(QCustomPlot::rpQueuedReplot);
}

void FigureChart::setBars(const QVector<Series> &bars, double width) {
    d->bars = bars;
    d->barWidth = width;
    d->rebuild(d->barWidth);
}

void FigureChart::setLines(const QVector<Series> &lines) {
    d->lines = lines;
    d->rebuild(d->barWidth);
}

void FigureChart::setLevels(const QVector<Level> &levels) {
    d->levels = levels;
    d->rebuild(d->barWidth);
}

void FigureChart::setValueRange(double lower, double upper) {
    d->lower = lower;
    d->upper = upper;
    d->rebuild(d->barWidth);
}

// Rebuilds because visibility is decided there from both the text and the data.
void FigureChart::setEmptyText(const QString &text) {
    d->emptyText->setText(text);
    d->rebuild(d->barWidth);
}

QStringList FigureChart::seriesNames() const {
    QStringList names;
    for (const Series &s : d->bars)
        names << s.name;
    for (const Series &s : d->lines)
        names << s.name;
    return names;
}

// Series sharing a name are joined, bars first; an unknown name gives an empty list. Surplus x or
// y values without a partner are left out.
QVector<QPointF> FigureChart::seriesPoints(const QString &name) const {
    QVector<QPointF> points;
    for (const QVector<Series> *group : {&d->bars, &d->lines})
        for (const Series &s : *group)
            if (s.name == name)
                for (int i = 0; i < std::min(s.x.size(), s.y.size()); ++i)
                    points << QPointF(s.x[i], s.y[i]);
    return points;
}

QVector<FigureChart::Level> FigureChart::levels() const {
    return d->levels;
}

bool FigureChart::savePng(const QString &fileName, int width, int height) {
    return d->plot->savePng(fileName, width, height);
}

void FigureChart::render(QPainter *painter, const QRect &target) {
    paintPlot(*d->plot, painter, target);
}

} // namespace lx742
