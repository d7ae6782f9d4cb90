#pragma once

#include "forms/common/CloseQuery.h"
#include "forms/common/GraphRole.h"
#include "forms/common/Printable.h"
#include "forms/common/SavableWindow.h"
#include "graph/AcousticStatistics.h"
#include "graph/NoiseReadings.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QPainter;
class QSplitter;
class QTableWidget;
class QToolBar;
class QToolButton;
class TwoThumbSlider;

namespace lx742 {
class Annotations;
class Chart;
class ChartPoints;
struct Conventions;
struct GraphShape;
class SampleSink;
struct LineCursorIndexes;
struct SliderPlacement;
} // namespace lx742

// The texts of the whole-graph statistics; a field left unset keeps what it shows.
struct GraphStatisticTexts {
    std::optional<QString> startTime, samplingRate, dataNo, avgAll;
    std::optional<QString> max, maxTime, min, minTime;
};

// Every graph of the program: sound levels over time with the whole-graph
// statistics above the chart, the two line cursors and their statistics below
// it, and, for the data logger, the list of data sets on the left. Its
// controls are its own: others hand it plain data.
class TfrmGraph : public QWidget, public CloseQuery, public Printable, public SavableWindow {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 1275 * 96 / 120;
    static constexpr int kClientHeight = 709 * 96 / 120;
    // The smallest a graph window gets (tiling, cascading, the user's
    // dragging): room for the tool bar, the statistics panels and a chart
    // that can still be read.
    static constexpr int kMinimumWidth = 600;
    static constexpr int kMinimumHeight = 470;
    static constexpr int kMinimumChartHeight = 100;

    // The conventions, the annotation state and the cursor indexes are the
    // program's, shared by all graph windows; they must outlive the window.
    TfrmGraph(GraphRole role, const lx742::Conventions &conventions,
              lx742::Annotations &annotations, lx742::LineCursorIndexes &cursors,
              QWidget *parent = nullptr);

    ~TfrmGraph() override;

    GraphRole role() const { return role_; }

    // Prepares the chart for new data from the template at templatePath (the
    // built-in look without one); the message to show when the template
    // cannot be read, empty when prepared (GraphPreparation.h).
    QString prepare(const lx742::GraphShape &shape, const QString &templatePath);
    // The same for a graph already in use: no template, no built-in look.
    void reset(const lx742::GraphShape &shape);
    // The caption of the level axis.
    void setLevelAxisLabel(const QString &label);
    // The chart's whole state, as graph files keep it; false (and the chart
    // as it was) for a block that is not a chart's.
    bool restoreState(const QByteArray &block);
    QByteArray saveState() const;
    // Redraws the chart after its points or settings changed.
    void refreshChart();
    // The points: n of them from x (days since 1899-12-30) and y (dB) at
    // once, and as the chart keeps them (the null level for none).
    void setPointBlock(const double *x, const float *y, int n);
    int pointCount() const;
    double pointX(int i) const;
    float pointY(int i) const;
    float nullLevel() const;
    // The points as the real-time recording and the text writer take them.
    lx742::SampleSink &samples();

    // The main window decides whether a graph may close (unsaved data);
    // unset, every close is allowed.
    std::function<bool()> closeQuery;
    bool FormCloseQuery() override { return !closeQuery || closeQuery(); }
    // Offers the chart's colours, then prints the chart.
    void print(QWidget *dialogParent, QPrinter &printer) override;
    // Saves as a graph file or its points as text (GraphSaving.h); a graph
    // with a Save of its own (the data logger's) hands it over.
    bool save(const SaveContext &context) override;
    std::function<bool(const SaveContext &)> saveHandler;

    // Whole-graph fields from the chart's points; the slider over the plot.
    void ShowGraphStatistics();
    // The whole-graph fields given; the unset ones stay as they are.
    void showStatistics(const GraphStatisticTexts &texts);
    // Empties the average, the extremes and every line cursor field.
    void clearFigures();
    // The slider's range and thumbs; the cursors follow the thumbs.
    void placeSlider(const lx742::SliderPlacement &placement);
    // The data sets list: one row of cells per set (at least one row), the
    // first row selected.
    void showDataSets(const QList<QStringList> &rows);
    // The three "between A and B" fields from the shared cursor indexes, and
    // the Leq between them.
    void UpdateCursorStatistics();
    // The weighting the levels were taken with, kept by the chart (and so in
    // its graph file): it names the acoustic figures (LAeq or LCeq, LAE or
    // LCE; Leq and SEL while unknown or mixed).
    void setWeighting(lx742::Weighting weighting);
    lx742::Weighting weighting() const;
    // The acoustic row from the chart's points: Leq, L10, L50, L90 and SEL
    // of the whole graph; empty fields for a graph without readings.
    void showAcousticFigures();
    // What a report page shows of the window: its figures as caption and
    // text pairs, the acoustic row, and the annotations' texts.
    struct ReportFigures {
        QList<QPair<QString, QString>> statistics;
        QList<QPair<QString, QString>> acoustic;
        QList<QPair<QString, QString>> cursors;
        QStringList notes;
    };
    ReportFigures reportFigures() const;
    // The chart as the window shows it, for pictures and report pages: its
    // size on the screen, and drawn at that size within target.
    QSize chartSize() const;
    void renderChart(QPainter &painter, const QRect &target);
    // The chart at size as a PNG picture or, with pdf, a vector PDF; false when not written.
    bool writeChartPicture(const QString &fileName, QSize size, bool pdf);
    // The readings the noise figures are worked out from: the whole graph's
    // or those from cursor A to cursor B of this window, with the weighting
    // it knows; the points the meter gave as OVER or UNDER are left out.
    lx742::NoiseReadings noiseReadings(bool betweenCursors) const;
    // The points (0-based, sorted) that the meter gave as OVER or UNDER: a
    // data set tells them with each set it shows; the chart alone cannot.
    void setOutOfRangePoints(std::vector<int> points);
    // Where "Graph Option" saves the template (the program state knows).
    void setTemplateWritePath(const QString &path) { templateWritePath_ = path; }
    // Takes the user's notes off the chart (a Clear of the real-time graph).
    void clearUserAnnotations();
    // The real-time graph's Clear button.
    void setClearEnabled(bool enabled);
    // The sampling-rate list: the item shown (without a change being
    // reported) and the text shown.
    void selectSamplingRate(int item);
    // A rate without an item of its own is shown as an item after the
    // others, selected, so that the list says what is recorded; returns the item.
    int showOtherSamplingRate(const QString &text);
    QString samplingRateText() const;

signals:
    // A data sets row with a date was clicked: the data set's 0-based index.
    void dataSetChosen(int index);
    // The data sets panel's "Export All Sets..." was clicked.
    void exportSetsClicked();
    // The window really closes; holders of a pointer to it drop it.
    void closed();
    // The real-time graph's Clear button was clicked.
    void clearClicked();
    // The points or the weighting changed (once for a run of points).
    void readingsChanged();
    // A line cursor moved (the slider, or new points placing it).
    void cursorsMoved();
    // The user picked a sampling rate from the real-time graph's list.
    void samplingRateChosen(int item, const QString &text);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The Clear button and its divider belong to the real-time graph only.
    void showClearButton(bool shown);
    void buildDataSets();
    void fitDataSetColumns();
    void buildToolBar();
    void buildGraphPanel();
    void connectChart();
    QWidget *buildGraphStatistic();
    QWidget *buildLineCursorStatistic();
    void ToolButton1Click();
    void ToolButton2Click();
    void FormShow();
    void FormResize();
    void pnlGraphResize();
    void UndoZoomClick();
    void Button1Click();
    void Button2Click();
    void Grid2Click();
    void Slider1ValueChange1();
    void Chart1MouseMove();
    // Annotations.
    void setAnnotationMode(int mode);
    void Chart1Click();
    void ToolButton13Click();
    void Chart1DataHotSpot(int subset, int index);

    // Data sets.
    QWidget *pnlDataSets;
    QTableWidget *Grid2;
    QSplitter *Splitter2, *Splitter1;
    // Tool bar.
    QToolBar *ToolBar1;
    QToolButton *ToolButton1, *ToolButton2, *ToolButton4, *ToolButton5, *ToolButton9, *ToolButton13,
        *tbntClr, *UndoZoom, *Button1, *Button2;
    QAction *tbntSep3;
    // Whole-graph statistics.
    QWidget *pnlGraphStatistic, *pnlSamplingRate;
    QLabel *txtStartTime, *txtDataNo, *txtAvgAll, *txtMax, *txtMaxTime, *txtMin, *txtMinTime;
    QComboBox *txtSamplingRate;
    // The chart; the mouse readout lies over its top-left corner.
    QWidget *pnlGraph;
    lx742::Chart *Chart1;
    std::unique_ptr<lx742::ChartPoints> points_;
    QLabel *Panel12;
    // Line cursors.
    QWidget *pnlStatistic, *pnlSlider;
    TwoThumbSlider *Slider1;
    QLabel *txtCursorA, *txtCursorATime, *txtCursorB, *txtCursorBTime, *txtMaxAB, *txtMaxABTime,
        *txtMinAB, *txtMinABTime, *txtAvgAB;
    QLabel *lblLeqAB, *txtLeqAB;
    // The acoustic row under the whole-graph statistics.
    QWidget *pnlAcoustic;
    QLabel *lblLeq, *txtLeq, *txtL10, *txtL50, *txtL90, *lblSEL, *txtSEL;
    QWidget *buildAcousticRow();
    void copyChart();

    const GraphRole role_;
    const lx742::Conventions &conventions_;
    lx742::Annotations &annotations_;
    lx742::LineCursorIndexes &cursors_;
    QString templateWritePath_;
    std::vector<int> outOfRange_;

    QAction *clearAction_ = nullptr;
    QAction *lastAction_ = nullptr;
};
