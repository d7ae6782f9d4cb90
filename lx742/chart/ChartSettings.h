#pragma once

#include <QColor>
#include <QList>
#include <QString>

namespace lx742 {

enum class GridStyle { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, None = 4 };
enum class ZoomMode { None = 0, Horizontal = 1, HorizontalPlusVertical = 2 };

// Everything about a chart's look and scales that a graph file keeps; the
// graph window fills in its own defaults.
struct ChartSettings {
    QString mainTitle;
    QString subTitle;
    QString xAxisLabel;
    QString yAxisLabel;

    QColor graphForeColor{190, 190, 190};
    QColor graphBackColor{Qt::black};
    QColor deskColor{190, 190, 190};
    QColor textColor{Qt::black};
    QColor yAxisColor{Qt::black};
    // Line colour of subset i; subsets beyond the list use the last entry.
    QList<QColor> subsetLineColors{QColor(Qt::yellow), QColor(Qt::red)};
    GridStyle gridStyle = GridStyle::Dot;
    int lineWidth = 1;

    // A point whose Y equals this value is not drawn.
    double nullValueY = 9999.0;

    bool manualScaleX = false;
    double manualMinX = 0;
    double manualMaxX = 1;
    bool manualScaleY = false;
    double manualMinY = 0;
    double manualMaxY = 100;

    ZoomMode allowZooming = ZoomMode::HorizontalPlusVertical;
    bool showVertLineAnnotations = true;
    bool showGraphAnnotations = true;
    bool allowDataHotSpots = false;

    friend bool operator==(const ChartSettings &a, const ChartSettings &b);
    friend bool operator!=(const ChartSettings &a, const ChartSettings &b) { return !(a == b); }
};

inline bool operator==(const ChartSettings &a, const ChartSettings &b) {
    return a.mainTitle == b.mainTitle && a.subTitle == b.subTitle && a.xAxisLabel == b.xAxisLabel &&
           a.yAxisLabel == b.yAxisLabel && a.graphForeColor == b.graphForeColor &&
           a.graphBackColor == b.graphBackColor && a.deskColor == b.deskColor &&
           a.textColor == b.textColor && a.yAxisColor == b.yAxisColor &&
           a.subsetLineColors == b.subsetLineColors && a.gridStyle == b.gridStyle &&
           a.lineWidth == b.lineWidth && a.nullValueY == b.nullValueY &&
           a.manualScaleX == b.manualScaleX && a.manualMinX == b.manualMinX &&
           a.manualMaxX == b.manualMaxX && a.manualScaleY == b.manualScaleY &&
           a.manualMinY == b.manualMinY && a.manualMaxY == b.manualMaxY &&
           a.allowZooming == b.allowZooming &&
           a.showVertLineAnnotations == b.showVertLineAnnotations &&
           a.showGraphAnnotations == b.showGraphAnnotations &&
           a.allowDataHotSpots == b.allowDataHotSpots;
}

} // namespace lx742
