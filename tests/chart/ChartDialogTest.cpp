// The chart's customisation dialog, its time axis labels and its printout.
#include "chart/Chart.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace lx742;

namespace {

constexpr double kDay0 = 46000.0; // 2025-12-09 00:00

// Runs `edit` on the dialog once it is shown, then presses OK or Cancel.
void answerDialog(std::function<void(QDialog *)> edit, bool ok) {
    // This must be called before customize(), which does not return until the dialog is closed.
    // The zero timer fires inside the dialog's own event loop, when the dialog has become the
    // active modal widget.
    QTimer::singleShot(0, [edit, ok] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // Without an active dialog the cast gives null, and the assertion leaves the lambda before
        // edit can use it.
        ASSERT_NE(dialog, nullptr);
        edit(dialog);
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        // click() acts at once, so the edits have to be made before it.
        buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
    });
}

TEST(ChartCustomize, AcceptedChangesApplyAndAreReported) {
    Chart chart;
    // The spy is connected before the dialog opens, since it records only signals sent after that.
    QSignalSpy finished(&chart, &Chart::customizeFinished);
    answerDialog(
        [](QDialog *d) {
            // The fields are found by object name, so these names are a contract with the dialog:
            // findChild gives null for a name it does not know.
            d->findChild<QLineEdit *>(QStringLiteral("mainTitle"))->setText(QStringLiteral("Hall"));
            d->findChild<QSpinBox *>(QStringLiteral("lineWidth"))->setValue(4);
        },
        true);
    EXPECT_TRUE(chart.customize(nullptr));
    EXPECT_EQ(chart.settings().mainTitle, QStringLiteral("Hall"));
    EXPECT_EQ(chart.settings().lineWidth, 4);
    EXPECT_TRUE(chart.lastCustomizeAccepted());
    ASSERT_EQ(finished.count(), 1);
    EXPECT_TRUE(finished.at(0).at(0).toBool());
}

TEST(ChartCustomize, CancelOrNoChangeIsNotAnAcceptedChange) {
    struct Case {
        const char *name;
        bool edit;
        bool ok;
    };
    // The result tells whether settings changed, not which button was pressed: OK on an untouched
    // dialog counts as no change, just like Cancel after an edit.
    const Case cases[] = {{"cancel after an edit", true, false},
                          {"OK without an edit", false, true}};
    for (const Case &c : cases) {
        Chart chart;
        // A copy taken before the dialog opens, so that even a setting not edited here is compared
        // afterwards.
        const ChartSettings before = chart.settings();
        answerDialog(
            [&c](QDialog *d) {
                if (c.edit)
                    d->findChild<QLineEdit *>(QStringLiteral("subTitle"))
                        ->setText(QStringLiteral("x"));
            },
            c.ok);
        EXPECT_FALSE(chart.customize(nullptr)) << c.name;
        EXPECT_FALSE(chart.lastCustomizeAccepted()) << c.name;
        EXPECT_TRUE(chart.settings() == before) << c.name;
    }
}

TEST(ChartTimeAxis, LabelsSuitTheVisibleSpan) {
    struct Case {
        double spanSeconds;
        QString label; // one tick the span must show
    };
    // The spans start at noon of 09.12.25. In the longest one, 13.12.25 is day 46004, which is 7 ×
    // 6572: the first day after the start that lies a whole number of weeks from day 0.
    const Case cases[] = {
        {10, QStringLiteral("12:00:00")},
        {3600, QStringLiteral("12:00:00")},
        {3 * 86400.0, QStringLiteral("09.12.25\n12:00")},
        {40 * 86400.0, QStringLiteral("13.12.25")}, // weeks from a day boundary
    };
    Chart chart;
    chart.resize(1000, 500);
    for (const Case &c : cases) {
        const double start = kDay0 + 0.5;
        // The axis counts in days, so a span of 3600 seconds becomes 3600 / 86400, about 0.0417.
        chart.setManualScaleX(start, start + c.spanSeconds / 86400.0);
        chart.replotNow();
        QStringList labels = chart.timeLabels();
        ASSERT_GE(labels.size(), 3) << c.spanSeconds;
        EXPECT_TRUE(labels.contains(c.label))
            << c.spanSeconds << ": " << labels.join(QLatin1Char(' ')).toStdString();
        // removeDuplicates returns how many entries it removed, so 0 means that the labels were
        // all different. It changes the list, which is why it comes after the search.
        EXPECT_EQ(labels.removeDuplicates(), 0) << "every tick tells its own time";
    }
}

TEST(ChartDataHotSpots, AClickNearAPointReportsItWhenEnabled) {
    Chart chart;
    chart.resize(800, 500);
    // Three points one second apart at levels 50, 60 and 70. The fixed scales leave a second free
    // on either side and keep the points well apart in pixels.
    chart.setPoints(3);
    for (int i = 0; i < 3; ++i)
        chart.setPoint(0, i, kDay0 + i / 86400.0, 50.0f + 10 * i);
    chart.setManualScaleX(kDay0 - 1 / 86400.0, kDay0 + 3 / 86400.0);
    chart.setManualScaleY(30, 130);
    chart.show();
    chart.replotNow();
    QWidget *plot = chart.findChild<QWidget *>(QStringLiteral("plot"));
    QSignalSpy spotted(&chart, &Chart::dataPointClicked);
    // Pixel positions depend on the widget's size and scales, so they are asked for after the
    // chart is shown and replotted. The offset of two pixels makes the click near the point rather
    // than exactly on it.
    const QPoint nearPoint1 =
        chart.dataToPixel(QPointF(kDay0 + 1 / 86400.0, 60)).toPoint() + QPoint(2, -2);

    QTest::mouseClick(plot, Qt::LeftButton, Qt::NoModifier, nearPoint1);
    EXPECT_EQ(spotted.count(), 0) << "off unless a setting enables it";

    ChartSettings s = chart.settings();
    s.allowDataHotSpots = true;
    chart.setSettings(s);
    QTest::mouseClick(plot, Qt::LeftButton, Qt::NoModifier, nearPoint1);
    ASSERT_EQ(spotted.count(), 1);
    // The signal carries the subset first and then the point's index, both counted from 0.
    EXPECT_EQ(spotted.at(0).at(0).toInt(), 0);
    EXPECT_EQ(spotted.at(0).at(1).toInt(), 1);
    // Same column but 60 pixels lower. The count stays at 1, so being close in time alone is not
    // enough.
    QTest::mouseClick(plot, Qt::LeftButton, Qt::NoModifier, nearPoint1 + QPoint(0, 60));
    EXPECT_EQ(spotted.count(), 1) << "far from every point";
}

// A printer or a PDF page has its own resolution: the chart fills the
// rectangle it is given there, no more and no less.
TEST(ChartPrint, RendersIntoItsRectangleWhateverTheResolution) {
    Chart chart;
    chart.resize(600, 300);
    for (const int dpi : {96, 300, 1200}) {
        SCOPED_TRACE(dpi);
        QImage page(1000, 800, QImage::Format_RGB32);
        // Converts dots per inch to dots per metre: 300 / 0.0254 gives 11811. The page keeps its
        // 1000 by 800 pixels, so only the stated resolution differs between the rounds and the
        // drawing must not follow it.
        page.setDotsPerMeterX(int(dpi / 0.0254));
        page.setDotsPerMeterY(int(dpi / 0.0254));
        page.fill(Qt::white);
        const QRect target(100, 50, 600, 300);
        {
            // The inner block ends the painter before the page's pixels are read.
            QPainter painter(&page);
            chart.render(&painter, target);
        }
        // The desk colour reaches the target's far corner and stops there.
        EXPECT_NE(page.pixel(target.right() - 2, target.bottom() - 2), qRgb(255, 255, 255));
        // QRect::right() is left + width - 1, here 699, and bottom() is 349. The pixel at 719, 369
        // lies outside the target but still on the page.
        EXPECT_EQ(page.pixel(target.right() + 20, target.bottom() + 20), qRgb(255, 255, 255));
        EXPECT_EQ(page.pixel(target.right() + 20, target.top() + 5), qRgb(255, 255, 255));
    }
}

TEST(ChartPrint, PrintsAPage) {
    QTemporaryDir dir;
    QPrinter printer;
    // PDF output goes to a file, so the test needs no real printer.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("chart.pdf")));
    Chart chart;
    chart.resize(600, 300);
    chart.setPoints(2);
    chart.setPoint(0, 0, kDay0, 50);
    chart.setPoint(0, 1, kDay0 + 0.001, 60);
    chart.print(&printer);
    // The size is 0 when the file is missing, so this also catches a print that wrote nothing.
    EXPECT_GT(QFileInfo(printer.outputFileName()).size(), 1000);
}

} // namespace
