// The Noise Figures window through the main window's menu on a downloaded
// data set, its figures against values worked out by hand, and the report's
// page of them.
#include "chart/FigureChart.h"
#include "forms/figures/Unoisefigures.h"
#include "forms/graph/TwoThumbSlider.h"
#include "forms/logger/DataLoggerFixture.h"
#include "forms/realtime/RealTimeCommands.h"
#include "forms/realtime/Usetuprealtime.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTest>

namespace {

class NoiseFiguresWindowTest : public DataLoggerTest {
protected:
    // Set 1: 85.0 dB every minute for 4 hours from 17:00 (two hours of day,
    // two of evening); set 2: 91.0 dB every minute for 2 hours. Both A.
    void download() {
        DataSetSpec steady;
        steady.start = at(17, 0);
        steady.intervalMinutes = 1;
        steady.intervalSeconds = 0;
        steady.tenths = std::vector<int>(240, 850);
        DataSetSpec loud = steady;
        loud.start = at(21, 30);
        loud.tenths = std::vector<int>(120, 910);
        meter.memory() = LoggerMemory::build({steady, loud});
        start();
        action("LoadData1")->trigger();
        ASSERT_NE(loggerGraph(), nullptr);
    }
    TfrmNoiseFigures *openFigures() {
        activate(loggerGraph());
        emit ui<QMenu>(window, "View1")->aboutToShow();
        EXPECT_TRUE(action("NoiseFigures1")->isEnabled());
        action("NoiseFigures1")->trigger();
        auto *figures = qobject_cast<TfrmNoiseFigures *>(window->activeChildWindow());
        settle();
        return figures;
    }
    // The event loop's passes the figures wait for (none takes real time).
    static void settle() {
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }
    // The value and the exactness of the figure whose caption starts with figure.
    static QStringList figure(TfrmNoiseFigures *w, const QString &caption) {
        auto *grid = ui<QTableWidget>(w, "grdFigures");
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 0)->text().startsWith(caption))
                return {grid->item(r, 1)->text(), grid->item(r, 2)->text()};
        return {};
    }
    static QString value(TfrmNoiseFigures *w, const QString &caption) {
        return figure(w, caption).value(0, "(none)");
    }
    static void type(QDoubleSpinBox *box, const QString &text) {
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
        settle();
    }
    static void click(QCheckBox *box) {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        settle();
    }
};

TEST_F(NoiseFiguresWindowTest, FiguresFollowTheCriteriaTheShiftTheCursorsAndTheSetShown) {
    download();
    TfrmNoiseFigures *w = openFigures();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(ui<QLabel>(w, "lblGraph")->text(), loggerGraph()->windowTitle());
    const QString from = shortDate(QDate(2024, 3, 15)) + ' ';
    EXPECT_TRUE(ui<QLabel>(w, "lblReadings")
                    ->text()
                    .startsWith("240 readings from " + from + "17:00:00, every 60 s, weighting A"))
        << ui<QLabel>(w, "lblReadings")->text().toStdString();

    // 85 dB for 4 h: LEX,8h = 85 + 10 lg(4 / 8) = 82.0; under 85/3 half the
    // allowance; OSHA PEL counts nothing below its threshold of 90.
    EXPECT_EQ(figure(w, "LEX,8h (Te 4:00:00)"), (QStringList{"82.0 dB", "approximate [1]"}));
    EXPECT_EQ(figure(w, "LAmax"), (QStringList{"85.0 dB at " + from + "17:00:00", "exact"}));
    EXPECT_EQ(figure(w, "Lden").value(1), "incomplete [1, 2, 3]");
    EXPECT_EQ(ui<QLabel>(w, "lblReasons")->text(),
              "[1] the meter's displayed level sampled every 60 s, not integrated\n"
              "[2] no readings in the hours 0-16, 21-23\n"
              "[3] a period holds no readings");
    EXPECT_EQ(value(w, "Dose, NIOSH"), "50.0 %");
    EXPECT_EQ(value(w, "Dose, ISO/EU"), "50.0 %");
    EXPECT_EQ(value(w, "Dose, OSHA PEL"), "0.0 %");
    EXPECT_EQ(value(w, "TWA, OSHA PEL"), "-");
    EXPECT_EQ(value(w, "Lday (07-19)"), "85.0 dB (16.7 % covered)"); // 2 h of 12
    EXPECT_EQ(value(w, "Events at or above 85.0 dB"), "1");
    EXPECT_EQ(value(w, "Time at or above 85.0 dB"), "4:00:00");
    // The pictures: two day and two evening hours against the threshold; the
    // dose building up to 50 %.
    auto *hours = ui<FigureChart>(w, "picHours");
    EXPECT_EQ(hours->seriesPoints("Day").size(), 2);
    EXPECT_EQ(hours->seriesPoints("Evening").size(), 2);
    EXPECT_EQ(hours->seriesPoints("Night").size(), 0);
    ASSERT_EQ(hours->levels().size(), 1);
    EXPECT_EQ(hours->levels()[0].y, 85.0);
    const QVector<QPointF> iso = ui<FigureChart>(w, "picDose")->seriesPoints("ISO/EU");
    ASSERT_FALSE(iso.isEmpty());
    EXPECT_NEAR(iso.first().y(), 0.0, 1e-9);
    EXPECT_NEAR(iso.last().y(), 50.0, 1e-6);

    // Another criterion: OSHA hearing conservation counts from 80 dB, 90/5:
    // 4 h of the 16 h it allows at 85 dB.
    click(ui<QCheckBox>(w, "chkOshaHc"));
    click(ui<QCheckBox>(w, "chkNiosh"));
    EXPECT_EQ(value(w, "Dose, OSHA HC"), "25.0 %");
    EXPECT_EQ(value(w, "Dose, NIOSH"), "(none)");

    // Between the cursors: where the set put them, at readings 80 and 160
    // (81 minutes), then at 0 and 119, 2 hours.
    ui<QComboBox>(w, "cboRange")->setCurrentIndex(1);
    settle();
    EXPECT_EQ(value(w, "LEX,8h (Te 1:21:00)"), "77.3 dB"); // 85 + 10 lg(81 / 480)
    auto *slider = ui<TwoThumbSlider>(loggerGraph(), "Slider1");
    slider->setValue1(0);
    slider->setValue2(119);
    settle();
    EXPECT_EQ(value(w, "LEX,8h (Te 2:00:00)"), "79.0 dB"); // 85 + 10 lg(2 / 8) = 78.98
    EXPECT_EQ(value(w, "Dose, OSHA HC"), "12.5 %");

    // Standing for an 8-hour shift: Te is the shift, the dose projected to it.
    type(ui<QDoubleSpinBox>(w, "edtShift"), "8");
    EXPECT_EQ(value(w, "LEX,8h (Te 8:00:00)"), "85.0 dB");
    EXPECT_EQ(value(w, "Dose projected to the 8 h shift, ISO/EU"), "100.0 %");

    // The whole of set 2: 91 dB for 2 h; OSHA PEL allows 8 h / 2^(1/5) there.
    ui<QComboBox>(w, "cboRange")->setCurrentIndex(0);
    auto *grid = ui<QTableWidget>(loggerGraph(), "Grid2");
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(1, 1)).center());
    settle();
    EXPECT_TRUE(
        ui<QLabel>(w, "lblReadings")->text().startsWith("120 readings from " + from + "21:30:00"));
    EXPECT_EQ(value(w, "LEX,8h (Te 8:00:00)"), "91.0 dB");
    EXPECT_EQ(value(w, "Dose, OSHA PEL"), "28.7 %");
    EXPECT_EQ(hours->seriesPoints("Night").size(), 1); // 23:00-23:30
    EXPECT_EQ(hours->seriesPoints("Evening").size(), 2);

    // What was chosen is kept, and a window opened again shows it.
    const NoiseFigureSettings &kept = window->program().settings.noiseFigures;
    EXPECT_EQ(kept.criteria, (QStringList{"osha-pel", "osha-hc", "iso"}));
    EXPECT_EQ(kept.shiftHours, 8.0);
    w->parentWidget()->close();
    settle();
    TfrmNoiseFigures *again = openFigures();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(ui<QDoubleSpinBox>(again, "edtShift")->value(), 8.0);
    EXPECT_FALSE(ui<QCheckBox>(again, "chkNiosh")->isChecked());
    window->program().settings.write(store);
    QSettings reread(store.fileName(), QSettings::IniFormat);
    EXPECT_EQ(Settings::read(reread).noiseFigures, kept);

    // Periods out of order are refused, not kept; the figures stay.
    auto *evening = ui<QSpinBox>(again, "edtEveningStart");
    evening->setValue(5);
    settle();
    EXPECT_FALSE(ui<QLabel>(again, "lblPeriodsProblem")->text().isEmpty());
    EXPECT_EQ(kept.periods.eveningStart, 19);
    EXPECT_EQ(value(again, "Levening (19-23)"), "91.0 dB (37.5 % covered)"); // 1.5 h of 4

    // Its graph gone, the window shows none.
    answers = {Answer::No};
    loggerGraph()->parentWidget()->close();
    settle();
    EXPECT_EQ(ui<QLabel>(again, "lblGraph")->text(), "No graph");
    EXPECT_EQ(ui<QTableWidget>(again, "grdFigures")->rowCount(), 0);
}

TEST_F(NoiseFiguresWindowTest, ThePicturesAreWrittenAsPngAndTheReportGainsTheirPage) {
    download();
    TfrmNoiseFigures *w = openFigures();
    ASSERT_NE(w, nullptr);
    // As a graph's picture: at the size entered.
    onNextDialog([](QWidget *dialog) {
        ASSERT_NE(dialog, nullptr);
        ui<QRadioButton>(dialog, "radSize")->setChecked(true);
        ui<QSpinBox>(dialog, "edtWidth")->setValue(800);
        ui<QSpinBox>(dialog, "edtHeight")->setValue(450);
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    fileNames = {dir.filePath("hours.png")};
    ui<QPushButton>(w, "btnExportHours")->click();
    EXPECT_EQ(QImage(dir.filePath("hours.png")).size(), QSize(800, 450));
    EXPECT_EQ(fileRequests.last().defaultSuffix, "PNG");

    activate(loggerGraph());
    const QString name = dir.filePath("report.pdf");
    fileNames = {name};
    action("ExportReport1")->trigger();
    EXPECT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    const qsizetype pages =
        QString::fromLatin1(pdf).count(QRegularExpression("/Type\\s*/Page\\b(?!s)"));
    // The graph's page, then the noise figures (a long table may take two).
    EXPECT_GE(pages, 2);

    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty()) {
        std::cout << "pdftotext is not installed: the report's words are not read\n";
        return;
    }
    QProcess text;
    text.start(pdftotext, {"-f", "2", "-layout", name, "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    // Cells side by side come out as one line, and "fi" as its ligature.
    const QString page =
        QString::fromUtf8(text.readAllStandardOutput()).replace(QChar(0xFB01), "fi").simplified();
    const QString title = loggerGraph()->windowTitle();
    for (const QString &expected : QStringList{
             "Noise figures: " + title, "Settings used", "Range the whole graph Shift as measured",
             "Threshold 85.0 dB Merge gap 10 s", "OSHA PEL (Lc 90.0 dB, q 5.00 dB",
             "29 CFR 1910.95", "NIOSH (Lc 85.0 dB, q 3.00 dB)", "ISO 9612", "Hourly levels",
             "Dose as it builds up", "LEX,8h (Te 4:00:00) 82.0 dB approximate [1]",
             "NIOSH 50.0 % 82.0 dB 85.0 dB 100.0 % - approximate [1]",
             "[1] the meter's displayed level sampled every 60 s, not integrated"})
        EXPECT_TRUE(page.contains(expected)) << expected.toStdString() << "\n"
                                             << page.toStdString();
}

// A recording that grows: the figures follow its new readings.
TEST_F(NoiseFiguresWindowTest, TheFiguresOfARecordingFollowItsNewReadings) {
    start();
    TfrmGraph *graph = window->realTime().RealTimeGraph();
    ASSERT_NE(graph, nullptr);
    activate(graph);
    action("NoiseFigures1")->trigger();
    auto *w = qobject_cast<TfrmNoiseFigures *>(window->activeChildWindow());
    ASSERT_NE(w, nullptr);
    settle();
    EXPECT_EQ(ui<QLabel>(w, "lblReadings")->text(), "No readings");

    QTimer::singleShot(0, window.get(), [] {
        if (auto *setup = qobject_cast<TfrmSetupRealTime *>(QApplication::activeModalWidget())) {
            ui<QLineEdit>(setup, "edtRealTimeNo")->setText("100");
            ui<QComboBox>(setup, "txtRate")->setEditText("0.5");
            ui<QPushButton>(setup, "btnOpenSingleSet")->click();
        }
    });
    button("btnRun")->click();
    const auto readingsShown = [&] {
        settle();
        return ui<QLabel>(w, "lblReadings")->text().section(' ', 0, 0);
    };
    platform.advance(2000);
    const QString early = ui<QLabel>(graph, "txtDataNo")->text();
    ASSERT_NE(early, "0");
    EXPECT_EQ(readingsShown(), early);
    platform.advance(3000);
    const QString later = ui<QLabel>(graph, "txtDataNo")->text();
    ASSERT_GT(later.toInt(), early.toInt());
    EXPECT_EQ(readingsShown(), later);
}

} // namespace
