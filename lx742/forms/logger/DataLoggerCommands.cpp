/*
 * Carries out the data logger's commands (download, erase, recall, export and save) and turns
 * their outcomes into windows, questions and messages. A download runs through WindowsDownload,
 * which opens a progress window for an attempt and passes the attempt's result to attemptEnded(),
 * whose answer makes the session retry, repair or stop. A complete download fills the store, is
 * archived and shown, and sets DataLoggerUnsaved. The graph's close prompt reads that mark, and in
 * this code only saving the whole collection clears it. The graph and capture windows are held by
 * QPointer, so a window that is destroyed leaves a null pointer behind.
 */
#include "forms/logger/DataLoggerCommands.h"

#include "files/GridTextWriter.h"
#include "forms/common/FileDialogs.h"
#include "forms/common/Messages.h"
#include "forms/common/Uopensave.h"
#include "forms/common/Workspace.h"
#include "forms/graph/GraphSaving.h"
#include "forms/graph/GraphWindowOpening.h"
#include "forms/graph/Ugraph.h"
#include "forms/logger/DataSetView.h"
#include "forms/logger/DownloadProgressWindow.h"
#include "forms/logger/Udatacapture.h"
#include "graph/DateTimeValue.h"
#include "logger/DataLogger.h"
#include "logger/DataSetSummary.h"
#include "logger/DownloadArchive.h"
#include "logger/MemoryLayout.h"
#include "logger/StoredReadings.h"
#include "session/MeterSession.h"
#include "session/ProgramState.h"
#include "settings/RecentFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QtGlobal>
#include <optional>

using namespace lx742;

namespace {

constexpr const char *kCaption = "DataLogger";
// With 500 points over 500 seconds, a graph opened before data arrives has one point per second.
constexpr int kGraphSpanSeconds = 500;
constexpr int kGraphPoints = 500;

// The recall shows no progress; it only keeps the windows alive.
// The recall's bar moves in the capture window, from the preparation to the
// last block, and goes when the recall ends however it ends.
class RecallProgress : public Progress {
public:
    // The bar stays visible exactly as long as this object lives. A null capture window is
    // accepted and simply shows nothing.
    RecallProgress(Platform &platform, TfrmDataCapture *capture)
        : platform_(platform), capture_(capture) {
        if (capture_)
            capture_->showActivity(true);
    }
    // The window may have been closed while cancelRequested() ran events, so the pointer is tested
    // again here.
    ~RecallProgress() override {
        if (capture_)
            capture_->showActivity(false);
    }
    RecallProgress(const RecallProgress &) = delete;
    RecallProgress &operator=(const RecallProgress &) = delete;
    // The polling is used as a heartbeat: each call moves the bar and lets pending events run. It
    // returns false every time, so a recall cannot be cancelled through it.
    bool cancelRequested() override {
        if (capture_)
            capture_->stepActivity(platform_.tickMs());
        platform_.processEvents();
        return false;
    }

private:
    Platform &platform_;
    QPointer<TfrmDataCapture> capture_;
};

} // namespace

// The download's windows and questions: a fresh progress window for each
// attempt, the outcome of each in the data logger's words.
class DataLoggerCommands::WindowsDownload : public DownloadListener {
public:
    WindowsDownload(DataLoggerCommands &commands, Workspace &workspace, Platform &platform)
        : commands_(commands), workspace_(workspace), platform_(platform) {}
    // The returned reference holds only until the next progress() or attemptEnded(), as both
    // destroy the window object. Its destructor closes what the earlier attempt still had open.
    Progress &progress() override {
        window_.reset();
        window_.emplace(workspace_, platform_);
        return *window_;
    }
    DownloadNext attemptEnded(const DownloadAttempt &attempt) override {
        // No window of the transfer stays behind its questions.
        window_.reset();
        // The answer decides how the session goes on, so the questions are asked synchronously,
        // inside this call.
        return commands_.attemptEnded(attempt);
    }
    void repairWriteFailed(int) override {
        showMessage(commands_.dialogParent(), "Fixing error failed !");
    }
    void repaired(MemoryDownload::RepairResult result) override {
        // A lost port ends the repair without a word, as every other exchange.
        if (result == MemoryDownload::RepairResult::PortLost)
            return;
        // Shown for every repair result other than a lost port.
        showMessage(commands_.dialogParent(),
                    "Please power off and power on meter before recording data or loading again!");
    }

private:
    DataLoggerCommands &commands_;
    Workspace &workspace_;
    Platform &platform_;
    // Empty between attempts, filled by progress().
    std::optional<DownloadProgressWindow> window_;
};

DataLoggerCommands::DataLoggerCommands(ProgramState &program, MeterSession &session,
                                       Workspace &workspace, QObject *parent)
    : QObject(parent), program_(program), session_(session), workspace_(workspace) {}

DataLoggerCommands::~DataLoggerCommands() = default;

TfrmGraph *DataLoggerCommands::DataLoggerGraph() const {
    return graph_;
}

TfrmDataCapture *DataLoggerCommands::CaptureWindow() const {
    return capture_;
}

DataLogger &DataLoggerCommands::dataLogger() {
    return program_.dataLogger;
}

QWidget *DataLoggerCommands::dialogParent() {
    return workspace_.dialogParent();
}

// An existing graph is only brought back: its contents stay and now is not used. A new one gets an
// empty time axis that starts at now, plus the hooks that tie its closing, saving and set list to
// this object.
TfrmGraph *DataLoggerCommands::OpenDataLoggerGraph(const QDateTime &now, bool *created) {
    // Has to be read before the graph is made, since graph_ is set afterwards in either case.
    if (created)
        *created = !graph_;
    if (graph_) {
        workspace_.showWindow(graph_);
        return graph_;
    }
    const double t = toDateTimeValue(now);
    GraphShape shape;
    shape.minX = t;
    // The axis counts in days, so the span in seconds is divided by the seconds of a day.
    shape.maxX = t + kGraphSpanSeconds / kSecondsPerDay;
    shape.points = kGraphPoints;
    const OpenedGraphWindow opened = openGraphWindow(
        workspace_, {kCaption, GraphRole::DataLogger, 60, shape, program_.templateReadPath()});
    graph_ = opened.graph;
    // An error is reported but does not end the opening; the graph is used either way.
    if (!opened.error.isEmpty())
        showMessage(dialogParent(), opened.error);
    graph_->refreshChart();
    graph_->repaint();

    // These two are plain callbacks holding this object's pointer. Unlike the signal connections
    // below, Qt does not drop them when this object is destroyed, so it has to outlive their use.
    graph_->closeQuery = [this] { return closeQuery(); };
    graph_->saveHandler = [this](const SaveContext &context) { return saveGraph(context); };
    connect(graph_, &TfrmGraph::closed, this, &DataLoggerCommands::graphClosed);
    connect(graph_, &TfrmGraph::dataSetChosen, this, &DataLoggerCommands::ShowDataSet);
    connect(graph_, &TfrmGraph::exportSetsClicked, this, &DataLoggerCommands::exportAllSets);
    return graph_;
}

// The list is filled before set 0 is charted. With an empty store ShowDataSet() finds no set 0 and
// leaves the chart as it was.
void DataLoggerCommands::showStore() {
    if (!graph_)
        return;
    FillDataSetsList(*graph_, dataLogger().store(), program_.conventions());
    ShowDataSet(0);
    // The new data comes to the front, also when another window was
    // activated during the transfer.
    workspace_.activateChildWindow(graph_);
}

void DataLoggerCommands::ShowDataSet(int k) {
    // Qualified because the member of the same name would otherwise hide the free function that
    // does the drawing.
    if (graph_)
        lx742::ShowDataSet(*graph_, dataLogger().store(), k, program_.conventions());
}

// All refusals are settled before the graph is opened, so a refused command leaves the windows as
// they were.
void DataLoggerCommands::LoadDataLogger() {
    // Taken first, so that a new graph's axis starts at the moment of the command and not after a
    // message was answered.
    const QDateTime now = session_.platform().now();
    switch (session_.refusal(MeterCommand::Download)) {
    case Refusal::None:
        break;
    case Refusal::PortOwned:
        return;
    case Refusal::NotConnected:
        showMessage(dialogParent(), "There is no connection with multimeter !");
        return;
    case Refusal::Recording:
        showMessage(dialogParent(),
                    "The meter is recording data, please stop recording before loading data.");
        return;
    }
    bool created = false;
    OpenDataLoggerGraph(now, &created);
    // The listener lives on this stack frame, so the session may use it only until download()
    // returns.
    WindowsDownload download(*this, workspace_, session_.platform());
    session_.download(dataLogger(), download, created);
}

// Runs in a fixed order: a complete download is archived and shown first, then a folder failure
// ends the matter, and only then does the result choose a message or question.
DownloadNext DataLoggerCommands::attemptEnded(const DownloadAttempt &attempt) {
    const DownloadResult result = attempt.result;
    if (result == DownloadResult::Complete) {
        keepDownload(attempt.finished);
        // The store now holds the new sets: the list and chart follow it even
        // when the temporary folder could not be made.
        showStore();
    }
    if (attempt.folderFailed) {
        // The message is just the folder's path, in the platform's notation.
        showMessage(dialogParent(),
                    QDir::toNativeSeparators(QFileInfo(dataLogger().temporaryStorePath()).path()));
        return DownloadNext::Stop;
    }
    switch (result) {
    case DownloadResult::Complete:
        // From here on closeQuery() asks before the graph closes.
        dataLogger().DataLoggerUnsaved = true;
        return DownloadNext::Stop;
    case DownloadResult::TooManySets:
        showMessage(dialogParent(), "Memory error!");
        return DownloadNext::Stop;
    case DownloadResult::NoSets:
        showMessage(dialogParent(), "There is not any recorded data in memory!");
        return DownloadNext::Stop;
    // These three failures share one question. Retry starts another attempt; any other answer
    // stops.
    case DownloadResult::Short:
    case DownloadResult::SizeUnreadable:
    case DownloadResult::NoEcho:
        return askQuestion(dialogParent(), "There was error when reading data from meter",
                           Choices::CancelRetry) == Answer::Retry
                   ? DownloadNext::Retry
                   : DownloadNext::Stop;
    case DownloadResult::DataError: {
        // OK leads to the header repair, Retry reads the memory again, and Cancel or a dismissed
        // question leaves things as they are.
        const Answer answer =
            askQuestion(dialogParent(),
                        "Data error ! It may be owing to connect meter with PC while meter was "
                        "recording data. It is recommended that don't connect meter with PC while "
                        "recording  Choose Retry to reload or OK to delete the error data set.",
                        Choices::OkCancelRetry);
        return answer == Answer::Ok      ? DownloadNext::Repair
               : answer == Answer::Retry ? DownloadNext::Retry
                                         : DownloadNext::Stop;
    }
    // The user cancelled or the port went away: the download stops without a message.
    case DownloadResult::PortLost:
    case DownloadResult::Cancelled:
        break;
    }
    return DownloadNext::Stop;
}

void DataLoggerCommands::keepDownload(const QDateTime &finished) {
    // The download itself succeeded: a copy that cannot be kept is no reason
    // to stop the user with a message.
    const QString folder = program_.downloadArchiveFolder();
    SaveError error = SaveError::None;
    // An empty result means that no copy was kept; error then supplies the reason for the log.
    if (archiveDownload(dataLogger(), folder, finished, &error).isEmpty())
        qWarning("The download could not be kept in %s: %s.",
                 qPrintable(QDir::toNativeSeparators(folder)), qPrintable(saveErrorText(error)));
}

void DataLoggerCommands::exportAllSets() {
    const Conventions &conventions = program_.conventions();
    FileDialogRequest r;
    r.kind = FileDialogRequest::Save;
    r.folder = program_.userFilesFolder();
    r.filters = FileFilters::readingList(conventions.locale.decimalPoint().at(0));
    r.defaultSuffix = "TXT";
    const QString name = askFileName(dialogParent(), r);
    if (name.isEmpty())
        return;
    // The separator depends on the chosen file name, so the text can be built only after the
    // dialog. It is complete in memory before the file is written.
    const QByteArray text =
        dataSetSummaryFile(dataLogger().store(), conventions, gridSeparatorFor(name, conventions));
    const SaveError error = saveFile(name, text);
    if (error != SaveError::None)
        showMessage(dialogParent(), cannotSaveText(name, error));
}

// The refusal is checked before the question, so nobody is asked to confirm an erase that cannot
// start. A missing connection is passed over silently here, while a running recording is
// explained.
void DataLoggerCommands::EraseMemory1Click() {
    switch (session_.refusal(MeterCommand::Erase)) {
    case Refusal::None:
        break;
    case Refusal::Recording:
        showMessage(dialogParent(),
                    "The meter is recording data, please stop recording before erasing data.");
        return;
    case Refusal::PortOwned:
    case Refusal::NotConnected:
        return;
    }
    // Only an explicit Yes erases; No is the default button.
    if (askQuestion(dialogParent(), "Are you sure to erase memory ?", Choices::YesNoDefaultNo) !=
        Answer::Yes)
        return;
    // A meter that does not answer, or a lost port, gives up silently.
    session_.eraseMemory();
}

// The session's refusal is asked for twice. The first time only an owned port counts, and it
// leaves the capture window untouched; the other refusals are reported after the window has been
// opened and emptied.
void DataLoggerCommands::RecallReadings() {
    if (session_.refusal(MeterCommand::Recall) == Refusal::PortOwned)
        return;
    if (capture_) {
        workspace_.showWindow(capture_);
    } else {
        capture_ = new TfrmDataCapture;
        workspace_.addWindow(*capture_);
    }
    // Done before the exchange, so a recall that is refused or comes back short does not leave
    // older readings looking like new ones.
    capture_->clearReadings();
    // Painted before the link is quiesced, which lets no window event run;
    // the port is not claimed yet, so no click may start another command.
    session_.platform().processEventsExceptUserInput();
    // Events have run since the first check, so the state may have changed. An owned port passes
    // here and is caught by the refusal that recall() itself returns.
    switch (session_.refusal(MeterCommand::Recall)) {
    case Refusal::None:
    case Refusal::PortOwned:
        break;
    case Refusal::NotConnected:
        showMessage(dialogParent(), "There is no connection with Decibra1 !");
        return;
    case Refusal::Recording:
        showMessage(dialogParent(),
                    "The Decibra1 is recording data, please stop recording before loading data.");
        return;
    }
    // Declared in the function's own scope, so every return below hides the bar.
    RecallProgress progress(session_.platform(), capture_);
    const RecallOutcome outcome = session_.recall(progress);
    const LoggerExchanges::Recalled &recalled = outcome.recalled;
    // Fewer bytes than the header leave the table empty, and say nothing.
    if (outcome.refusal != Refusal::None || recalled.bytes < MemoryLayout::kRecallBytes ||
        !capture_)
        return;
    // Reading 0 goes to row 1, because row 0 is the header. setReadingRow() ignores a reading
    // beyond the last grid row.
    for (int m = 0; m < int(recalled.readings.size()); ++m)
        capture_->setReadingRow(m + 1,
                                captureRowTexts(recalled.readings[m], program_.conventions()));
}

// True lets the graph close. Without unsaved data no question is asked; No closes without saving
// and leaves the mark set.
bool DataLoggerCommands::closeQuery() {
    if (!dataLogger().DataLoggerUnsaved)
        return true;
    const Answer answer =
        askQuestion(dialogParent(), "Save DataLogger Data ?", Choices::YesNoCancel);
    if (answer == Answer::Cancel)
        return false;
    // Only the whole collection saved clears the mark: a save that failed, was
    // cancelled or kept one set only leaves the window open.
    if (answer == Answer::Yes) {
        // Success is read from the mark and not from a return value, since saveGraph() returns
        // false even after it saved the collection.
        workspace_.saveWindow(graph_);
        return !dataLogger().DataLoggerUnsaved;
    }
    return true;
}

// Forgets the graph as soon as it reports its closing, without waiting for its destruction, so the
// next download opens a fresh one.
void DataLoggerCommands::graphClosed() {
    graph_ = nullptr;
}

// Offers two kinds of save. The collection branch returns false whatever happened and reports
// success through DataLoggerUnsaved; the single set branch returns whether the graph was saved
// whole and does not touch that mark.
bool DataLoggerCommands::saveGraph(const SaveContext &context) {
    QWidget *parent = context.dialogParent;
    QStringList &recent = program_.settings.recentFiles;
    TfrmOpenSave choice(parent);
    choice.setUpSave();
    const int chosen = choice.choose();
    if (chosen == TfrmOpenSave::ResultSets) {
        FileDialogRequest r;
        r.kind = FileDialogRequest::Save;
        r.folder = program_.userFilesFolder();
        r.filters = FileFilters::collectionSave(ProgramState::ModelWord);
        r.defaultSuffix = "REC";
        const QString name = askFileName(parent, r);
        SaveError error = SaveError::None;
        // Only the whole collection holds everything the download brought.
        if (!name.isEmpty()) {
            if (dataLogger().SaveDataSetCollection(name, &error)) {
                dataLogger().DataLoggerUnsaved = false;
                addRecentFile(recent, name);
            }
            // With no image behind the sets there is nothing to save and nothing to say.
            else if (error != SaveError::None)
                showMessage(parent, cannotSaveText(name, error));
        }
        return false;
    }
    // The graph is tested after the dialog, as it may have closed while the choice was open.
    if (chosen == TfrmOpenSave::ResultSingleSet && graph_) {
        QString saved;
        const bool whole = SaveGraphAs(parent, *graph_, program_, context.platform, &saved);
        addRecentFile(recent, saved);
        return whole;
    }
    return false;
}
