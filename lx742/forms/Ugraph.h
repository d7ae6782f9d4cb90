#pragma once

#include "CloseQuery.h"

#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QSplitter;
class QTableWidget;
class QToolBar;
class QToolButton;
class TwoThumbSlider;

namespace lx742 {
class Chart;
}

// Every graph of the program: sound levels over time with the whole-graph
// statistics above the chart, the two line cursors and their statistics below
// it, and, for the data logger, the list of data sets on the left. The role is
// told by the caption ("Real-Time Graph", "DataLogger", a file name).
class TfrmGraph : public QWidget, public CloseQuery {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 1275 * 96 / 120;
    static constexpr int kClientHeight = 709 * 96 / 120;

    explicit TfrmGraph(QWidget *parent = nullptr);

    // The main window may ask the user before the window closes.
    std::function<bool()> closeQuery;
    bool FormCloseQuery() override { return !closeQuery || closeQuery(); }
    // Takes the user's notes off the chart (a Clear of the real-time graph).
    void clearUserAnnotations() {}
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
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildDataSets();
    void buildToolBar();
    QWidget *buildGraphStatistic();
    QWidget *buildLineCursorStatistic();
    void ToolButton1Click();
    void ToolButton2Click();

    QAction *clearAction_ = nullptr;
    QAction *lastAction_ = nullptr;
};
