#pragma once

#include "chart/ChartContent.h"
#include "chart/ChartSettings.h"

#include <QByteArray>
#include <QPixmap>
#include <QPointF>
#include <QRect>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <memory>

class QPainter;
class QPrinter;

namespace lx742 {

// The chart of a graph window: subsets of points (X in days since
// 1899-12-30, Y in dB), scales, zoom with undo, annotations, two line
// cursors, customisation, printing and the state block of graph files.
// Every change schedules one redraw for the next event loop pass.
class Chart : public QWidget {
    Q_OBJECT

public:
    explicit Chart(QWidget *parent = nullptr);
    ~Chart() override;

    // Data. Subsets and Points are the capacity; new points are null
    // (X 0, Y = the null value) and are not drawn.
    int subsets() const;
    void setSubsets(int count);
    int points() const;
    void setPoints(int count);
    double x(int subset, int i) const;
    float y(int subset, int i) const;
    void setPoint(int subset, int i, double x, float y);
    // Writes count points from index 0 on in one go (a data set's readings);
    // points beyond the chart's point count are dropped.
    void setPointBlock(int subset, const double *x, const float *y, int count);
    void setX(int subset, int i, double x);
    void setY(int subset, int i, float y);
    bool isNull(int subset, int i) const;
    void clearSubset(int subset);
    // What the drawing holds for a subset, in drawing order: the valid
    // points, with a NaN Y where the line breaks across null points.
    QVector<QPointF> drawnPoints(int subset) const;

    // Settings: titles, colours, grid, line width, scales, zoom mode.
    const ChartSettings &settings() const;
    void setSettings(const ChartSettings &settings);
    void setManualScaleX(double min, double max);
    void setAutomaticScaleX();
    void setManualScaleY(double min, double max);
    double manualMaxX() const { return settings().manualMaxX; }
    // The ranges currently shown (after zooming).
    QPointF visibleRangeX() const;
    QPointF visibleRangeY() const;

    // Zoom: the user drags a rectangle over the plot; every zoom can be undone.
    void zoomToPixels(const QRect &pixelRect);
    bool canUndoZoom() const;
    void undoZoom();

    // Graph annotations by index, and the two line cursors (0 = A, 1 = B).
    void setGraphAnnotation(int index, const GraphAnnotation &annotation);
    GraphAnnotation graphAnnotation(int index) const;
    bool hasGraphAnnotation(int index) const;
    bool isGraphAnnotationShown(int index) const;
    void setLineCursor(int index, double x, const QString &text);
    LineCursor lineCursor(int index) const;
    // The colour the cursor's text is drawn in, on the plot's background.
    QColor lineCursorTextColor(int index) const;
    bool isLineCursorShown(int index) const;
    void setShowVertLineAnnotations(bool show);

    // The weighting the levels were measured with; kept in the state block.
    Weighting weighting() const;
    void setWeighting(Weighting weighting);

    // Geometry in chart pixels.
    QRect plotRect() const;
    QPointF pixelToData(const QPointF &pixel) const;
    QPointF dataToPixel(const QPointF &data) const;
    QPoint lastMousePosition() const;
    // The time axis labels of the last drawing.
    QStringList timeLabels() const;

    // The customisation dialog ("Graph Option") with the pages given
    // (ChartCustomizeDialog::Page flags, all by default); true when the user
    // accepted changes, which are then applied.
    bool customize(QWidget *parent, int pages = 0xf);
    bool lastCustomizeAccepted() const;

    // Printing and pictures.
    void render(QPainter *painter, const QRect &target);
    QPixmap toPixmap(const QSize &size);
    // The chart as shown (title, axes, annotations, cursors) written by the
    // plotting library itself: a PNG picture or a one-page vector PDF of
    // width by height pixels. False when the file could not be written.
    bool savePng(const QString &fileName, int width, int height);
    bool savePdf(const QString &fileName, int width, int height);
    bool printDialog(QWidget *parent);
    void print(QPrinter *printer);

    // Draws now (a queued redraw otherwise comes with the event loop).
    void replotNow();
    void refresh();

    QByteArray saveState() const;
    bool restoreState(const QByteArray &block);
    const ChartContent &content() const;

signals:
    // Points were written, cleared or replaced (a state block restored):
    // once for everything changed within one pass of the event loop.
    void pointsChanged();
    void zoomed();
    void mouseMoved(QPoint pos);
    void clicked(QPoint pos);
    void dataPointClicked(int subset, int index);
    void customizeFinished(bool accepted);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace lx742
