#include "forms/logger/DataLoggerCommands.h"

#include "chart/Chart.h"
#include "files/GridTextWriter.h"
#include "forms/common/FileDialogs.h"
#include "forms/common/Messages.h"
#include "forms/common/Workspace.h"
#include "forms/graph/GraphPreparation.h"
#include "forms/graph/Ugraph.h"
#include "forms/logger/DataSetView.h"
#include "forms/logger/DownloadProgressWindow.h"
#include "forms/logger/Udatacapture.h"
#include "graph/DateTimeValue.h"
#include "link/LinkContext.h"
#include "logger/DataLogger.h"
#include "logger/DataSetSummary.h"
#include "logger/DownloadArchive.h"
#include "logger/MemoryLayout.h"
#include "logger/StoredReadings.h"
#include "session/MeterSession.h"
#include "session/ProgramState.h"

#include <QDir>
#include <QFileInfo>
#include <QtGlobal>

using namespace lx742;

namespace {

constexpr const char *kCaption = "DataLogger";
constexpr int kGraphSpanSeconds = 500;
constexpr int kGraphPoints = 500;

// The recall shows no progress; it only keeps the windows alive.
// The recall's bar moves in the capture window, from the preparation to the
// last block, and goes when the recall ends however it ends.
class RecallProgress : public Progress {
public:
    RecallProgress(Platform &platform, TfrmDataCapture *capture)
        : platform_(platform), capture_(capture) {
        if (capture_)
            capture_->showActivity(true);
    }
    ~RecallProgress() override {
        if (capture_)
            capture_->showActivity(false);
    }
    RecallProgress(const RecallProgress &) = delete;
    RecallProgress &operator=(const RecallProgress &) = delete;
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

bool DataLoggerCommands::refused() const {
    return session_.link().PortOwned;
}

QWidget *DataLoggerCommands::dialogParent() {
    return workspace_.dialogParent();
}

TfrmGraph *DataLoggerCommands::OpenDataLoggerGraph(const QDateTime &now, bool *created) {
    if (created)
        *created = !graph_;
    if (graph_) {
        workspace_.showWindow(graph_);
        return graph_;
    }
    graph_ = workspace_.newGraphWindow(kCaption, GraphRole::DataLogger);
    workspace_.showWindow(graph_);
    const QSize area = workspace_.areaSize();
    workspace_.placeWindow(graph_, QRect(0, 0, area.width(), std::max(area.height() - 60, 100)));

    const double t = toDateTimeValue(now);
    GraphShape shape;
    shape.minX = t;
    shape.maxX = t + kGraphSpanSeconds / kSecondsPerDay;
    shape.points = kGraphPoints;
    if (const QString error = PrepareGraph(graph_->chart(), shape, program_.templateReadPath()); !error.isEmpty())
        showMessage(dialogParent(), error);
    graph_->chart().refresh();
    graph_->repaint();

    graph_->closeQuery = [this] { return closeQuery(); };
    connect(graph_, &TfrmGraph::closed, this, &DataLoggerCommands::graphClosed);
    connect(graph_, &TfrmGraph::dataSetChosen, this, &DataLoggerCommands::ShowDataSet);
    connect(graph_, &TfrmGraph::exportSetsClicked, this, &DataLoggerCommands::exportAllSets);
    return graph_;
}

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
    if (graph_)
        lx742::ShowDataSet(*graph_, dataLogger().store(), k, program_.conventions());
}

void DataLoggerCommands::LoadDataLogger() {
    if (refused())
        return;
    MeterSession &session = session_;
    const QDateTime now = session.platform().now();
    if (!session.link().MeterConnected) {
        showMessage(dialogParent(), "There is no connection with multimeter !");
        return;
    }
    if (session.display().MeterRecording) {
        showMessage(dialogParent(),
                    "The meter is recording data, please stop recording before loading data.");
        return;
    }
    bool created = false;
    OpenDataLoggerGraph(now, &created);

    try {
        // Held through the dialogs and the repair: the link comes back once, at the end.
        PortGuard guard(session.context(), PortUse::Download);
        for (;;) {
            bool folderFailed = false;
            const DownloadResult result = DownloadAndParse(guard, created, &folderFailed);
            created = false;
            if (folderFailed) {
                showMessage(
                    dialogParent(),
                    QDir::toNativeSeparators(QFileInfo(dataLogger().temporaryStorePath()).path()));
                return;
            }
            switch (result) {
            case DownloadResult::Complete:
                dataLogger().DataLoggerUnsaved = true;
                return;
            case DownloadResult::TooManySets:
                showMessage(dialogParent(), "Memory error!");
                return;
            case DownloadResult::NoSets:
                showMessage(dialogParent(), "There is not any recorded data in memory!");
                return;
            case DownloadResult::Short:
            case DownloadResult::SizeUnreadable:
            case DownloadResult::NoEcho:
                if (askQuestion(dialogParent(), "There was error when reading data from meter",
                                Choices::CancelRetry) != Answer::Retry)
                    return;
                break;
            case DownloadResult::DataError: {
                const Answer answer = askQuestion(
                    dialogParent(),
                    "Data error ! It may be owing to connect meter with PC while meter was "
                    "recording data. It is recommended that don't connect meter with PC while "
                    "recording  Choose Retry to reload or OK to delete the error data set.",
                    Choices::OkCancelRetry);
                if (answer == Answer::Ok)
                    repair();
                if (answer != Answer::Retry)
                    return;
                break;
            }
            case DownloadResult::PortLost:
            case DownloadResult::Cancelled:
                return;
            }
        }
    } catch (const PortError &) {
        // The unplugged adapter shows itself through the watchdog.
    }
}

DownloadResult DataLoggerCommands::DownloadAndParse(PortGuard &guard, bool graphJustOpened,
                                                    bool *folderFailed) {
    MeterSession &session = session_;
    QByteArray MemoryImage;
    int LastAddress = 0;
    DownloadResult downloaded;
    {
        DownloadProgressWindow progress(workspace_, session.platform());
        downloaded = MemoryDownload(session.context(), session.sender())
                         .DownloadMemory(guard, MemoryImage, LastAddress, progress,
                                         graphJustOpened);
    }
    if (downloaded == DownloadResult::PortLost || downloaded == DownloadResult::Cancelled)
        return downloaded;
    const QDateTime finished = session.platform().now();
    const DownloadResult result =
        dataLogger().acceptDownload(downloaded, MemoryImage, LastAddress, finished, folderFailed);
    if (result == DownloadResult::Complete)
        keepDownload(finished);
    // The store now holds the new sets: the list and chart follow it even when
    // the temporary folder could not be made.
    if (result == DownloadResult::Complete)
        showStore();
    return result;
}

void DataLoggerCommands::keepDownload(const QDateTime &finished) {
    // The download itself succeeded: a copy that cannot be kept is no reason
    // to stop the user with a message.
    const QString folder = program_.downloadArchiveFolder();
    SaveError error = SaveError::None;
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
    const QByteArray text =
        dataSetSummaryFile(dataLogger().store(), conventions, gridSeparatorFor(name, conventions));
    const SaveError error = saveFile(name, text);
    if (error != SaveError::None)
        showMessage(dialogParent(), cannotSaveText(name, error));
}

void DataLoggerCommands::repair() {
    MeterSession &session = session_;
    const MemoryDownload::RepairResult result =
        MemoryDownload(session.context(), session.sender())
            .RepairHeader(dataLogger().badSet(),
                          [this](int) { showMessage(dialogParent(), "Fixing error failed !"); });
    // A lost port ends the repair without a word, as every other exchange.
    if (result == MemoryDownload::RepairResult::PortLost)
        return;
    showMessage(dialogParent(),
                "Please power off and power on meter before recording data or loading again!");
}

void DataLoggerCommands::EraseMemory1Click() {
    if (refused())
        return;
    MeterSession &session = session_;
    if (session.display().MeterRecording) {
        showMessage(dialogParent(),
                    "The meter is recording data, please stop recording before erasing data.");
        return;
    }
    if (askQuestion(dialogParent(), "Are you sure to erase memory ?", Choices::YesNoDefaultNo) !=
        Answer::Yes)
        return;
    try {
        session.sender().SendLinkCommand(CommandPacket(Cmd::EraseMemory));
    } catch (const PortError &) {
        // Gives up silently, as when the meter does not answer.
    }
}

void DataLoggerCommands::RecallReadings() {
    if (refused())
        return;
    if (capture_) {
        workspace_.showWindow(capture_);
    } else {
        capture_ = new TfrmDataCapture;
        workspace_.addWindow(*capture_);
    }
    capture_->clearReadings();
    // Painted before the link is quiesced, which lets no window event run;
    // the port is not claimed yet, so no click may start another command.
    session_.platform().processEventsExceptUserInput();
    MeterSession &session = session_;
    if (!session.link().MeterConnected) {
        showMessage(dialogParent(), "There is no connection with Decibra1 !");
        return;
    }
    if (session.display().MeterRecording) {
        showMessage(dialogParent(),
                    "The Decibra1 is recording data, please stop recording before loading data.");
        return;
    }
    const BusyCursor hourglass(session.observer());
    QByteArray image;
    try {
        PortGuard guard(session.context(), PortUse::Recall);
        RecallProgress progress(session.platform(), capture_);
        MemoryDownload(session.context(), session.sender()).RecallHeader(guard, image, progress);
        // Fewer bytes than the header leave the table empty, and say nothing.
        if (image.size() < MemoryLayout::kRecallBytes || !capture_)
            return;
        const std::vector<StoredReading> readings = storedReadings(image);
        for (int m = 0; m < int(readings.size()); ++m)
            capture_->setReadingRow(m + 1, captureRowTexts(readings[m], program_.conventions()));
    } catch (const PortError &) {
        // As a meter that stopped sending: the table stays empty.
    }
}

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
        workspace_.saveWindow(graph_);
        return !dataLogger().DataLoggerUnsaved;
    }
    return true;
}

void DataLoggerCommands::graphClosed() {
    graph_ = nullptr;
}
