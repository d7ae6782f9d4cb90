#pragma once

#include <QColor>
#include <QPointF>
#include <QString>
#include <QVector>
#include <QWidget>

#include <memory>

class QPainter;

namespace lx742 {

// A small picture of figures over time: bars and lines with X a date-time
// (days since 1899-12-30), and levels drawn across as dashed lines with
// their texts. It is drawn as given; nothing in it is edited by the user.
class FigureChart : public QWidget {
    Q_OBJECT

public:
    struct Series {
        QString name; // in the legend
        QColor color;
        QVector<double> x, y;
    };
    // A level drawn across the whole picture: a limit, a threshold.
    struct Level {
        QString text;
        double y = 0;
        QColor color;
    };

    explicit FigureChart(QWidget *parent = nullptr);
    ~FigureChart() override;

    void setTitle(const QString &title);
    void setAxisLabels(const QString &x, const QString &y);
    // Bars centred on their X, width in days; one series per colour. Series
    // without points stay out of the legend.
    void setBars(const QVector<Series> &bars, double width);
    // Lines straight from point to point; each after the first is dashed
    // finer, so that lines lying on one another still show.
    void setLines(const QVector<Series> &lines);
    void setLevels(const QVector<Level> &levels);
    // The value axis from lower up to the highest point or level, with room
    // above; upper is the least the axis shows.
    void setValueRange(double lower, double upper);
    // A text in the middle of an empty picture ("No readings").
    void setEmptyText(const QString &text);

    // What is drawn: the series by name (bars and lines), the levels.
    QStringList seriesNames() const;
    QVector<QPointF> seriesPoints(const QString &name) const;
    QVector<Level> levels() const;

    // The picture at width by height pixels into a PNG file; false when it
    // could not be written.
    bool savePng(const QString &fileName, int width, int height);
    // The picture laid out at target's size, in vectors, on any painter.
    void render(QPainter *painter, const QRect &target);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace lx742
