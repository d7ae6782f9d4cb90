#pragma once

#include "forms/shell/CloseQuery.h"

#include <QWidget>
#include <functional>

#include <functional>

class QComboBox;
class QLabel;
class QSplitter;
class QTableWidget;
class QToolBar;
class QToolButton;
class TwoThumbSlider;

namespace lx742 {
class Annotations;
class Chart;
struct Conventions;
struct LineCursorIndexes;
} // namespace lx742

// Every graph of the program: sound levels over time with the whole-graph
// statistics above the chart, the two line cursors and their statistics below
// it, and, for the data logger, the list of data sets on the left. The role is
// told by the caption ("Real-Time Graph", "DataLogger", a file name).
class TfrmGraph : public QWidget, public CloseQuery {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 1275 * 96 / 120;
    static constexpr int kClientHeight = 709 * 96 / 120;

    // The conventions, the annotation state and the cursor indexes are the
    // program's, shared by all graph windows; they must outlive the window.
    TfrmGraph(const lx742::Conventions &conventions, lx742::Annotations &annotations,
              lx742::LineCursorIndexes &cursors, QWidget *parent = nullptr);

    // The main window decides whether a graph may close (unsaved data);
    // unset, every close is allowed.
    std::function<bool()> closeQuery;
    bool FormCloseQuery() override { return !closeQuery || closeQuery(); }

    // Whole-graph fields from the chart's points; the slider over the plot.
    void ShowGraphStatistics();
    // The three "between A and B" fields from the shared cursor indexes.
    void UpdateCursorStatistics();
    // Where "Graph Option" saves the template; empty: the program's place.
    void setTemplateWritePath(const QString &path) { templateWritePath_ = path; }
    // Takes the user's notes off the chart (a Clear of the real-time graph).
    void clearUserAnnotations();
    // The Clear button and its divider belong to the real-time graph only.
    void showClearButton(bool shown);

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
    QLabel *Panel12;
    // Line cursors.
    QWidget *pnlStatistic, *pnlSlider;
    TwoThumbSlider *Slider1;
    QLabel *txtCursorA, *txtCursorATime, *txtCursorB, *txtCursorBTime, *txtMaxAB, *txtMaxABTime,
        *txtMinAB, *txtMinABTime, *txtAvgAB;

signals:
    // A data sets row with a date was clicked: the data set's 0-based index.
    void dataSetChosen(int index);
    // The window really closes; holders of a pointer to it drop it.
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildDataSets();
    void buildToolBar();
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

    const lx742::Conventions &conventions_;
    lx742::Annotations &annotations_;
    lx742::LineCursorIndexes &cursors_;
    QString templateWritePath_;

    QAction *clearAction_ = nullptr;
    QAction *lastAction_ = nullptr;
};
