// What the user sees and does on a chart: zoom and its undo, annotations and
// line cursors by index, pixel/data conversion, mouse reports.
#include "chart/Chart.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace lx742;

namespace {

// X values are day numbers, so tests write n seconds as n / 86400. A double near 46000 steps by
// about 7e-12 day, well under a microsecond.
constexpr double kDay0 = 46000.0;

class ShownChart : public ::testing::Test {
protected:
    // Ten points one second apart, levels 40 to 49, under fixed scales of 10 s by 30 to 130. Size,
    // scales and a finished redraw come first because the tests ask for pixel positions straight
    // away.
    void SetUp() override {
        chart.resize(800, 500);
        chart.setPoints(10);
        for (int i = 0; i < 10; ++i)
            chart.setPoint(0, i, kDay0 + i / 86400.0, 40.0f + i);
        chart.setManualScaleX(kDay0, kDay0 + 10 / 86400.0);
        chart.setManualScaleY(30, 130);
        chart.show();
        chart.replotNow();
    }
    // Mouse events go to this child, found by its object name; if no child has that name the
    // result is null.
    QWidget *plot() { return chart.findChild<QWidget *>(QStringLiteral("plot")); }
    // The data rectangle (x1, x2, y1, y2) that a pixel rectangle covers.
    QRectF dataOf(const QRect &r) {
        // Pixel y grows downwards while levels grow upwards, so the corners swap: top() of the
        // result is the lowest level and bottom() the highest. The far corner uses left + width
        // because QRect::right() is one pixel less.
        const QPointF a = chart.pixelToData(r.topLeft());
        const QPointF b = chart.pixelToData(QPointF(r.left() + r.width(), r.top() + r.height()));
        return QRectF(QPointF(a.x(), b.y()), QPointF(b.x(), a.y()));
    }

    // Each test gets a fresh fixture, so zoom steps and annotations do not carry over from one
    // test to the next.
    Chart chart;
};

// A visible range is a point whose x is the lower end and y the upper end.
void expectRange(const QPointF &range, double lo, double hi, double tolerance) {
    EXPECT_NEAR(range.x(), lo, tolerance);
    EXPECT_NEAR(range.y(), hi, tolerance);
}

// Each step keeps the middle half of the plot, so the time span goes from 10 s to about 5, 2.5 and
// 1.25 s. The lists start with the unzoomed range and end up with four entries.
TEST_F(ShownChart, ZoomStepsUndoBackThroughEveryOne) {
    QSignalSpy zoomed(&chart, &Chart::zoomed);
    EXPECT_FALSE(chart.canUndoZoom());
    const QRect area = chart.plotRect();
    QList<QPointF> xs{chart.visibleRangeX()};
    QList<QPointF> ys{chart.visibleRangeY()};
    for (int step = 0; step < 3; ++step) {
        const QRect r = area.adjusted(area.width() / 4, area.height() / 4, -area.width() / 4,
                                      -area.height() / 4);
        // The expected range has to be read before zooming, since the same pixels stand for other
        // data afterwards.
        const QRectF expected = dataOf(r);
        chart.zoomToPixels(r);
        expectRange(chart.visibleRangeX(), expected.left(), expected.right(), 1e-6);
        expectRange(chart.visibleRangeY(), expected.top(), expected.bottom(), 0.5);
        xs << chart.visibleRangeX();
        ys << chart.visibleRangeY();
        chart.replotNow();
    }
    EXPECT_EQ(zoomed.count(), 3);
    // Undoing the third zoom must give entry 2, the range before that zoom; the last undo gives
    // entry 0, the manual scale.
    for (int step = 2; step >= 0; --step) {
        ASSERT_TRUE(chart.canUndoZoom());
        chart.undoZoom();
        EXPECT_EQ(chart.visibleRangeX(), xs[step]) << "step " << step;
        EXPECT_EQ(chart.visibleRangeY(), ys[step]) << "step " << step;
    }
    EXPECT_FALSE(chart.canUndoZoom());
}

TEST_F(ShownChart, ScalesSetWhileZoomedApplyAfterTheLastUndo) {
    const QRect area = chart.plotRect();
    // Cutting 300 pixels off the right puts the upper end of the zoom well below 10 s. The wider
    // 60 s scale set next must therefore not show until the zoom is undone.
    chart.zoomToPixels(area.adjusted(10, 10, -300, -100));
    chart.setManualScaleX(kDay0, kDay0 + 60 / 86400.0);
    EXPECT_LT(chart.visibleRangeX().y(), kDay0 + 10 / 86400.0) << "zoom stays";
    chart.undoZoom();
    expectRange(chart.visibleRangeX(), kDay0, kDay0 + 60 / 86400.0, 1e-9);
}

TEST_F(ShownChart, DragOverThePlotZoomsAndAShortOneIsAClick) {
    QSignalSpy zoomed(&chart, &Chart::zoomed);
    QSignalSpy clicked(&chart, &Chart::clicked);
    // The drag spans 200 by 120 pixels around the centre, large enough to count as a zoom. Press,
    // move and release are sent separately because a click would have no distance between them.
    const QPoint from = chart.plotRect().center() - QPoint(100, 60);
    const QPoint to = chart.plotRect().center() + QPoint(100, 60);
    QTest::mousePress(plot(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(plot(), to);
    QTest::mouseRelease(plot(), Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_EQ(zoomed.count(), 1);
    EXPECT_TRUE(chart.canUndoZoom());
    EXPECT_EQ(clicked.count(), 0);

    // Press and release at one point add a click and no zoom, so the zoom count stays at the 1
    // left by the drag.
    const QPoint at = chart.plotRect().center();
    QTest::mouseClick(plot(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(zoomed.count(), 1);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toPoint(), at);
    EXPECT_EQ(chart.lastMousePosition(), at);
}

// The rectangle also cuts 50 pixels from top and bottom, yet the level range must stay 30 to 130
// because only the time axis may zoom.
TEST_F(ShownChart, HorizontalZoomLeavesTheLevelScale) {
    ChartSettings s = chart.settings();
    s.allowZooming = ZoomMode::Horizontal;
    chart.setSettings(s);
    chart.zoomToPixels(chart.plotRect().adjusted(50, 50, -50, -50));
    EXPECT_TRUE(chart.canUndoZoom());
    expectRange(chart.visibleRangeY(), 30, 130, 1e-9);

    s.allowZooming = ZoomMode::None;
    chart.setSettings(s);
    // The horizontal zoom is undone first; otherwise canUndoZoom() would still be true from that
    // step and say nothing about the refused one.
    chart.undoZoom();
    chart.zoomToPixels(chart.plotRect().adjusted(50, 50, -50, -50));
    EXPECT_FALSE(chart.canUndoZoom());
}

TEST_F(ShownChart, PixelAndDataConvertBothWaysInsideThePlot) {
    const QRect area = chart.plotRect();
    ASSERT_TRUE(QRect(QPoint(0, 0), chart.size()).contains(area));
    // The scale ends fall on the plot's edges. One pixel of slack covers right() and bottom(),
    // which name the last pixel inside the rectangle, not the edge after it.
    EXPECT_NEAR(chart.dataToPixel(QPointF(kDay0, 30)).x(), area.left(), 1.0);
    EXPECT_NEAR(chart.dataToPixel(QPointF(kDay0, 30)).y(), area.bottom(), 1.0);
    EXPECT_NEAR(chart.dataToPixel(QPointF(kDay0 + 10 / 86400.0, 130)).x(), area.right(), 1.0);
    EXPECT_NEAR(chart.dataToPixel(QPointF(kDay0, 130)).y(), area.top(), 1.0);
    const QPoint pixels[] = {area.topLeft(), area.center(), area.bottomRight(),
                             area.topLeft() + QPoint(37, 211)};
    // With 10 s over at most 800 pixels, a pixel is at least 1.4e-7 day. The 7e-12 day step of a
    // double is then about 5e-5 pixel, which the tolerance of 1e-3 leaves room for.
    for (const QPoint &p : pixels) {
        const QPointF back = chart.dataToPixel(chart.pixelToData(p));
        // Days near 46000 over a span of seconds leave a few digits less.
        EXPECT_NEAR(back.x(), p.x(), 1e-3);
        EXPECT_NEAR(back.y(), p.y(), 1e-3);
    }
}

TEST_F(ShownChart, PlotRectFollowsAResizeAtOnce) {
    const QRect before = chart.plotRect();
    // No redraw is asked for between the resize and the reads, so both the rectangle and the
    // conversion must be current without one. The margins keep their size: all of the added 200 by
    // 100 pixels goes to the plot.
    chart.resize(chart.width() + 200, chart.height() + 100);
    const QRect after = chart.plotRect();
    EXPECT_EQ(after.left(), before.left());
    EXPECT_EQ(after.width(), before.width() + 200);
    EXPECT_EQ(after.height(), before.height() + 100);
    EXPECT_NEAR(chart.dataToPixel(QPointF(kDay0 + 10 / 86400.0, 30)).x(), after.right(), 1.0);
}

TEST_F(ShownChart, MouseMoveReportsThePosition) {
    QSignalSpy moved(&chart, &Chart::mouseMoved);
    const QPoint at = chart.plotRect().topLeft() + QPoint(20, 30);
    QTest::mouseMove(plot(), at);
    // More than one move report is accepted; only the last has to carry the final position.
    ASSERT_GE(moved.count(), 1);
    EXPECT_EQ(moved.last().at(0).toPoint(), at);
    EXPECT_EQ(chart.lastMousePosition(), at);
}

TEST_F(ShownChart, AnnotationsAreShownByTypeAndText) {
    struct Case {
        int type;
        QString text;
        bool shown;
    };
    // Type 0 needs text to be shown, while type 2 is shown without any. The cases go to indexes 5
    // to 8 in this order.
    const Case cases[] = {
        {0, QStringLiteral("note"), true},
        {0, QString(), false}, // how an erased annotation looks
        {2, QString(), true},
        {2, QStringLiteral("12:00:01\r85.3 dB"), true},
    };
    int index = 5;
    for (const Case &c : cases) {
        chart.setGraphAnnotation(index, {c.type, kDay0 + 1 / 86400.0, 80, c.text, QColor()});
        EXPECT_EQ(chart.isGraphAnnotationShown(index), c.shown) << "type " << c.type;
        EXPECT_EQ(chart.graphAnnotation(index).text, c.text);
        ++index;
    }
    // Writing an empty type 0 entry over index 5 erases the note; index 7, the type 2 entry
    // without text, must not be touched by it.
    chart.setGraphAnnotation(5, {0, 0, 0, QString(), QColor()});
    EXPECT_FALSE(chart.isGraphAnnotationShown(5)) << "erased";
    EXPECT_TRUE(chart.isGraphAnnotationShown(7)) << "others stay";

    const GraphAnnotation marker{2, kDay0, 45, QStringLiteral("x"), QColor(255, 255, 0)};
    chart.setGraphAnnotation(2, marker);
    EXPECT_EQ(chart.graphAnnotation(2), marker);
    EXPECT_FALSE(chart.hasGraphAnnotation(3));

    ChartSettings s = chart.settings();
    // Turning annotations off hides them without erasing: index 2 is back once the setting is on
    // again, with no new call to set it.
    s.showGraphAnnotations = false;
    chart.setSettings(s);
    EXPECT_FALSE(chart.isGraphAnnotationShown(2));
    s.showGraphAnnotations = true;
    chart.setSettings(s);
    EXPECT_TRUE(chart.isGraphAnnotationShown(2));
}

// Counts the pixels of one colour in a square around a point.
int pixelsNear(const QImage &image, QPoint at, int half, const QColor &color) {
    // Both bounds are included, so half = 1 looks at 3 x 3 pixels and half = 10 at 21 x 21.
    // valid() is tested first, which keeps pixel() from reading outside the image. Blended edge
    // pixels do not count, as the colour must match exactly.
    int n = 0;
    for (int y = at.y() - half; y <= at.y() + half; ++y)
        for (int x = at.x() - half; x <= at.x() + half; ++x)
            n += image.valid(x, y) && QColor(image.pixel(x, y)) == color;
    return n;
}

TEST_F(ShownChart, AnnotationsAreDrawnWhereTheyPointAndHideWhenTurnedOff) {
    ChartSettings s = chart.settings();
    // Without a grid and with a blue curve, green and red pixels can come only from the two
    // annotations.
    s.gridStyle = GridStyle::None;
    s.subsetLineColors = {QColor(0, 0, 255)};
    chart.setSettings(s);
    const QColor green(0, 255, 0), red(255, 0, 0);
    const QPointF crossAt(kDay0 + 3 / 86400.0, 100);
    const QPointF textAt(kDay0 + 6 / 86400.0, 110);
    chart.setGraphAnnotation(5, {2, crossAt.x(), crossAt.y(), QString(), green});
    chart.setGraphAnnotation(6, {0, textAt.x(), textAt.y(), QStringLiteral("MMMM"), red});

    // The image has the chart's own size, so positions from dataToPixel() can be used in it
    // unchanged.
    QImage image = chart.toPixmap(chart.size()).toImage();
    const QPoint cross = chart.dataToPixel(crossAt).toPoint();
    const QPoint text = chart.dataToPixel(textAt).toPoint();
    EXPECT_EQ(QColor(image.pixel(cross + QPoint(5, 0))), green) << "the plus sign's arm";
    EXPECT_EQ(QColor(image.pixel(cross + QPoint(0, -5))), green);
    EXPECT_EQ(pixelsNear(image, cross + QPoint(5, 5), 1, green), 0) << "not a square";
    // The square covers 2 to 22 pixels right of the point, and the next check the same span to its
    // left, where no red may appear.
    EXPECT_GT(pixelsNear(image, text + QPoint(12, 0), 10, red), 0) << "text right of its point";
    EXPECT_EQ(pixelsNear(image, text - QPoint(12, 0), 10, red), 0);

    s.showGraphAnnotations = false;
    chart.setSettings(s);
    image = chart.toPixmap(chart.size()).toImage();
    EXPECT_EQ(pixelsNear(image, cross, 8, green), 0);
    EXPECT_EQ(pixelsNear(image, text + QPoint(12, 0), 10, red), 0);
}

TEST_F(ShownChart, LineCursorsShowTheirTextsAndHideTogether) {
    EXPECT_FALSE(chart.isLineCursorShown(0));
    chart.setLineCursor(0, kDay0 + 2 / 86400.0, QStringLiteral("|t12:46:42\n42.0dB"));
    chart.setLineCursor(1, kDay0 + 7 / 86400.0, QStringLiteral("|t12:46:47\n47.0dB"));
    EXPECT_EQ(chart.lineCursor(0).x, kDay0 + 2 / 86400.0);
    EXPECT_EQ(chart.lineCursor(1).text, QStringLiteral("|t12:46:47\n47.0dB"));
    EXPECT_TRUE(chart.isLineCursorShown(0));
    EXPECT_TRUE(chart.isLineCursorShown(1));

    // One switch hides both cursors and keeps their contents, so switching it back shows them
    // again.
    chart.setShowVertLineAnnotations(false);
    EXPECT_FALSE(chart.isLineCursorShown(0));
    EXPECT_FALSE(chart.isLineCursorShown(1));
    chart.setShowVertLineAnnotations(true);
    EXPECT_TRUE(chart.isLineCursorShown(0));
    EXPECT_TRUE(chart.isLineCursorShown(1));
    // Index 2 was not written, and reading it gives an entry marked as not set.
    EXPECT_FALSE(chart.lineCursor(2).set);
}

TEST_F(ShownChart, PixmapShowsPointsWrittenSinceTheLastRedraw) {
    ChartSettings s = chart.settings();
    s.gridStyle = GridStyle::None;
    s.subsetLineColors = {QColor(0, 255, 0)};
    s.lineWidth = 3;
    chart.setSettings(s);
    // The curve becomes a level line at 80 across the whole plot. No redraw is requested after
    // these writes, so toPixmap() itself has to pick them up.
    chart.setPoints(2);
    chart.setPoint(0, 0, kDay0, 80);
    chart.setPoint(0, 1, kDay0 + 10 / 86400.0, 80);
    const QImage image = chart.toPixmap(chart.size()).toImage();
    // The middle of the line, 5 s at level 80, is no data point, so only the drawn line can colour
    // it. A width of 3 absorbs the rounding to a whole pixel.
    const QPointF on = chart.dataToPixel(QPointF(kDay0 + 5 / 86400.0, 80));
    EXPECT_EQ(QColor(image.pixel(on.toPoint())), QColor(0, 255, 0));
}

TEST_F(ShownChart, RendersIntoAPixmapWithThePlotBackground) {
    ChartSettings s = chart.settings();
    s.graphBackColor = QColor(0, 0, 128);
    s.deskColor = QColor(200, 0, 0);
    chart.setSettings(s);
    // The size differs from the widget's 800 x 500, so the layout must follow the pixmap. Pixel
    // (1, 1) lies in the margin, the centre in the plot, above the curve's levels of 40 to 49.
    const QImage image = chart.toPixmap(QSize(600, 300)).toImage();
    EXPECT_EQ(QColor(image.pixel(1, 1)), s.deskColor);
    EXPECT_EQ(QColor(image.pixel(300, 150)).blue(), 128);
}

} // namespace
