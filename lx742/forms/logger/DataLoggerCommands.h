#pragma once

#include "logger/MemoryDownload.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

class QMdiSubWindow;
class TfrmDataCapture;
class TfrmGraph;
class Workspace;
struct SaveContext;

namespace lx742 {
class DataLogger;
struct DownloadAttempt;
enum class DownloadNext;
class MeterSession;
class ProgramState;
} // namespace lx742

// The data logger's commands and windows: Load Data with its retries and the
// header repair, Erase Memory, RECALL into the capture window, and the data
// logger graph with its list of data sets and its close prompt. The core's
// exchanges report outcomes; this turns them into the windows' texts.
class DataLoggerCommands : public QObject {
    Q_OBJECT
public:
    DataLoggerCommands(lx742::ProgramState &program, lx742::MeterSession &session,
                       Workspace &workspace, QObject *parent = nullptr);
    ~DataLoggerCommands() override;

    TfrmGraph *DataLoggerGraph() const;
    TfrmDataCapture *CaptureWindow() const;

    void LoadDataLogger();
    void EraseMemory1Click();
    void RecallReadings();

    // The data logger graph, restored when it exists, else created and
    // prepared for data sets starting now.
    TfrmGraph *OpenDataLoggerGraph(const QDateTime &now, bool *created = nullptr);
    // The store's data sets in the list, the first one on the chart.
    void showStore();
    void ShowDataSet(int k);

private:
    class WindowsDownload;
    // The attempt's outcome in words; what the download does next.
    lx742::DownloadNext attemptEnded(const lx742::DownloadAttempt &attempt);
    // Keeps a good download in the archive folder; a failure only leaves a warning.
    void keepDownload(const QDateTime &finished);
    // One line per data set, with its figures, to a text or CSV file.
    void exportAllSets();
    bool closeQuery();
    // The data logger graph's Save: the whole collection of sets, or the set
    // shown as a graph; true when a graph's points were saved whole.
    bool saveGraph(const SaveContext &context);
    void graphClosed();
    lx742::DataLogger &dataLogger();
    QWidget *dialogParent();

    lx742::ProgramState &program_;
    lx742::MeterSession &session_;
    Workspace &workspace_;
    QPointer<TfrmGraph> graph_;
    QPointer<TfrmDataCapture> capture_;
};
