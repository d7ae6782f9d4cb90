// The graph window's acoustic figures through the real windows, and its
// pictures and report page.
#include "chart/Chart.h"
#include "forms/GraphChart.h"
#include "forms/graph/TwoThumbSlider.h"
#include "forms/logger/DataLoggerFixture.h"
#include "forms/realtime/RealTimeCommands.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

namespace {

class AcousticAndPicturesTest : public DataLoggerTest {
protected:
    // Set 1: 50, 60 and 80 dB two seconds apart, A weighting; set 2: a
    // constant 70 dB with C weighting.
    void download() {
        DataSetSpec loud = dataSet(at(10, 0), 0);
        loud.tenths = {500, 600, 800};
        DataSetSpec steady = dataSet(at(11, 0), 0, 1, 0x00);
        steady.tenths = std::vector<int>(10, 700);
        meter.memory() = LoggerMemory::build({loud, steady});
        start();
        action("LoadData1")->trigger();
        ASSERT_NE(loggerGraph(), nullptr);
    }
    QString text(const char *name) { return ui<QLabel>(loggerGraph(), name)->text(); }
    QStringList row() {
        return {text("lblLeq"), text("txtLeq"), text("txtL10"), text("txtL50"),
                text("txtL90"), text("lblSEL"), text("txtSEL")};
    }
    static QByteArray head(const QString &name, int n) {
        QFile f(name);
        return f.open(QIODevice::ReadOnly) ? f.read(n) : QByteArray();
    }
};

TEST_F(AcousticAndPicturesTest, TheAcousticRowFollowsTheDataSetShownAndTheCursors) {
    download();
    // 10 log10((1e5 + 1e6 + 1e8) / 3) = 75.28; SEL adds 10 log10(3 x 2 s).
    EXPECT_EQ(row(), (QStringList{"LAeq", "75.3", "76.0", "60.0", "52.0", "LAE", "83.1"}));
    // Cursors at the thirds of three points: 1 and 2, that is 60 and 80 dB.
    EXPECT_EQ(text("lblLeqAB"), "LAeq Between A and B");
    EXPECT_EQ(text("txtLeqAB"), "77.0"); // 10 log10((1e6 + 1e8) / 2) = 77.03
    ui<TwoThumbSlider>(loggerGraph(), "Slider1")->setValue1(0);
    EXPECT_EQ(text("txtLeqAB"), "75.3");

    // The second set: constant, C weighting, ten seconds.
    auto *grid = ui<QTableWidget>(loggerGraph(), "Grid2");
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(1, 1)).center());
    EXPECT_EQ(row(), (QStringList{"LCeq", "70.0", "70.0", "70.0", "70.0", "LCE", "80.0"}));
    EXPECT_EQ(text("lblLeqAB"), "LCeq Between A and B");
    EXPECT_EQ(text("txtLeqAB"), "70.0");
}

// A C-weighted set saved as a graph file opens again as LCeq, and its report
// names the weighting.
TEST_F(AcousticAndPicturesTest, TheWeightingOfASetComesBackWithItsGraphFile) {
    download();
    auto *grid = ui<QTableWidget>(loggerGraph(), "Grid2");
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(1, 1)).center());
    activate(loggerGraph());
    const QString name = dir.filePath("steady.ghf");
    choices = {TfrmOpenSave::ResultSingleSet};
    fileNames = {name};
    action("Save1")->trigger();

    choices = {TfrmOpenSave::ResultSingleSet};
    fileNames = {name};
    action("Open1")->trigger();
    auto *opened = qobject_cast<TfrmGraph *>(window->activeChildWindow());
    ASSERT_NE(opened, nullptr);
    ASSERT_EQ(opened->windowTitle(), name);
    EXPECT_EQ(ui<QLabel>(opened, "lblLeq")->text(), "LCeq");
    EXPECT_EQ(ui<QLabel>(opened, "lblSEL")->text(), "LCE");
    EXPECT_EQ(ui<QLabel>(opened, "txtLeq")->text(), "70.0");
    EXPECT_TRUE(opened->reportFigures().statistics.contains(qMakePair(QString("Weighting"),
                                                                      QString("C"))));
}

TEST_F(AcousticAndPicturesTest, PicturesOfTheChartAtTheSizeAskedAndAReportPage) {
    download();
    activate(loggerGraph());
    ASSERT_TRUE(action("ExportPicture1")->isEnabled());
    const auto answerSize = [this](bool asShown) {
        QTimer::singleShot(0, window.get(), [asShown] {
            QWidget *dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            if (!asShown) {
                ui<QRadioButton>(dialog, "radSize")->setChecked(true);
                ui<QSpinBox>(dialog, "edtWidth")->setValue(640);
                ui<QSpinBox>(dialog, "edtHeight")->setValue(360);
            }
            dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        });
    };
    answerSize(false);
    fileNames = {dir.filePath("chart.png")};
    action("ExportPicture1")->trigger();
    EXPECT_EQ(QImage(dir.filePath("chart.png")).size(), QSize(640, 360));
    EXPECT_EQ(fileRequests.last().filters, FileFilters::picture());

    answerSize(true);
    fileNames = {dir.filePath("chart.pdf")};
    action("ExportPicture1")->trigger();
    EXPECT_EQ(head(dir.filePath("chart.pdf"), 4), "%PDF");

    fileNames = {dir.filePath("report.pdf")};
    action("ExportReport1")->trigger();
    EXPECT_EQ(head(dir.filePath("report.pdf"), 4), "%PDF");
    EXPECT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();

    // Ctrl+C: the chart as a picture on the clipboard.
    QApplication::clipboard()->clear();
    QApplication::setActiveWindow(window.get());
    chartOf(loggerGraph()).setFocus();
    QTest::keyClick(&chartOf(loggerGraph()), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->image().size(), chartOf(loggerGraph()).size());

    // The control panel in front leaves them with the graph last worked in;
    // without a graph there is nothing to picture.
    action("ControlPanel1")->trigger();
    EXPECT_TRUE(action("ExportPicture1")->isEnabled());
    answers = {Answer::No};
    loggerGraph()->parentWidget()->close();
    window->realTime().frame()->close();
    emit ui<QMenu>(window, "File1")->aboutToShow();
    EXPECT_FALSE(action("ExportPicture1")->isEnabled());
    EXPECT_FALSE(action("ExportReport1")->isEnabled());
    EXPECT_FALSE(action("NoiseFigures1")->isEnabled());
}

} // namespace
