#pragma once

#include "forms/common/Workspace.h"
#include "forms/figures/GraphNoiseFigures.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class TfrmGraph;

namespace lx742 {
class FigureChart;
class ProgramState;
} // namespace lx742

// The noise figures of one graph window: the criteria, the shift, the
// threshold, the merge gap and the periods of the day chosen here (kept in
// the settings), the figures in a table with how exact each is, the hourly
// table and the exceedance events, and the two pictures. It follows its
// graph: new points, a cursor moved, another data set shown.
class TfrmNoiseFigures : public QWidget, public WorkspaceWindow {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 980;
    static constexpr int kClientHeight = 600;

    // The settings are the program's; they and the program outlive the window.
    explicit TfrmNoiseFigures(lx742::ProgramState &program, QWidget *parent = nullptr);
    ~TfrmNoiseFigures() override;

    QMdiSubWindow *showIn(QMdiArea &area) override;

    // The graph whose figures are shown; null shows none.
    void setGraph(TfrmGraph *graph);
    TfrmGraph *graph() const;
    // The figures shown, as last worked out.
    const lx742::GraphNoiseFigures &figures() const { return figures_; }

signals:
    // The window really closes.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildSettings();
    QWidget *buildPicture(lx742::FigureChart *&chart, const char *chartName,
                          const char *buttonName);
    void showSettings();
    // The controls into the program's settings; the figures follow.
    void settingsEdited();
    // Works the figures out soon: at once for what the user did, after a
    // while that grows with the work for points still coming in.
    void schedule(bool userAction);
    void recompute();
    void showFigures();
    void exportPicture(lx742::FigureChart &chart);

    lx742::ProgramState &program_;
    QPointer<TfrmGraph> graph_;
    QList<QMetaObject::Connection> graphConnections_;
    lx742::GraphNoiseFigures figures_;
    QTimer recomputeTimer_;
    qint64 lastComputeMs_ = 0;
    bool showingSettings_ = false;

    QLabel *lblGraph, *lblReadings, *lblPeriodsProblem, *lblReasons;
    QComboBox *cboRange;
    QList<QPair<QString, QCheckBox *>> criterionBoxes_;
    QDoubleSpinBox *edtOwnLevel, *edtOwnRate, *edtOwnThreshold;
    QDoubleSpinBox *edtShift, *edtThreshold, *edtGap;
    QSpinBox *edtDayStart, *edtEveningStart, *edtNightStart, *edtLdnNightStart;
    QTabWidget *tabs;
    QTableWidget *grdFigures, *grdHours, *grdEvents;
    lx742::FigureChart *picHours, *picDose;
};
