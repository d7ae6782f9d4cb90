/*
 * Turns a menu choice, a recent files entry or a path from outside into an open window, and passes
 * Save on to the window itself. The ways with a file dialog and the ways with a known name meet in
 * the same openers, one per kind of file, which return whether the file opened. A true result puts
 * the name in the recent files list. Collections load into the program's data logger store, which
 * the data logger window then shows, while a graph or capture file gets a window of its own.
 */
#include "forms/files/OpenSaveCommands.h"

#include "files/CaptureFile.h"
#include "files/GraphFile.h"
#include "files/ReadingsGraph.h"
#include "files/TextFileReader.h"
#include "forms/common/FileDialogs.h"
#include "forms/common/Messages.h"
#include "forms/common/SavableWindow.h"
#include "forms/common/Uopensave.h"
#include "forms/common/Workspace.h"
#include "forms/graph/GraphPreparation.h"
#include "forms/graph/GraphWindowOpening.h"
#include "forms/graph/Ugraph.h"
#include "forms/list/ListCommands.h"
#include "forms/logger/DataLoggerCommands.h"
#include "forms/logger/Udatacapture.h"
#include "link/Platform.h"
#include "logger/DataLogger.h"
#include "session/ProgramState.h"
#include "settings/RecentFiles.h"

#include <QDir>
#include <QFileInfo>

using namespace lx742;

namespace {

// Why a file opened as a collection shows no data sets, in the user's words.
QString collectionErrorText(DataLogger::OpenResult result, const QString &path,
                            const BadSet &bad) {
    const QString name = QDir::toNativeSeparators(path);
    switch (result) {
    case DataLogger::OpenResult::NotRead:
        return QString("Cannot read file \"%1\".").arg(name);
    case DataLogger::OpenResult::TooLarge:
        return QString("The file \"%1\" is larger than the meter's memory: it is not a data set "
                       "collection.")
            .arg(name);
    case DataLogger::OpenResult::Damaged:
        // The index counts from 0 and the user counts from 1: index 2 is reported as data set 3.
        return QString("Data set %1 of the file \"%2\" is damaged: the file cannot be shown.")
            .arg(bad.BadSetIndex + 1)
            .arg(name);
    // Of these, Refused is the one that gets here from openCollectionFile, which handles Opened
    // and FolderFailed itself. With the values listed and no default label, a compiler can warn
    // when the enum grows.
    case DataLogger::OpenResult::Refused:
    case DataLogger::OpenResult::Opened:
    case DataLogger::OpenResult::FolderFailed:
        break;
    }
    return QString("The file \"%1\" is not a data set collection.").arg(name);
}

} // namespace

QWidget *OpenSaveCommands::dialogParent() {
    return workspace_.dialogParent();
}

FileDialogRequest OpenSaveCommands::request(bool open) const {
    FileDialogRequest r;
    r.kind = open ? FileDialogRequest::Open : FileDialogRequest::Save;
    r.folder = program_.userFilesFolder();
    return r;
}

// The cast picks out the windows that can save themselves. A null pointer casts to null as well,
// so an unsuitable window and no window both return false.
bool OpenSaveCommands::Save1Click(QWidget *window) {
    auto *savable = dynamic_cast<SavableWindow *>(window);
    return savable && savable->save({dialogParent(), program_, platform_});
}

void OpenSaveCommands::Open1Click() {
    const bool comma = program_.conventions().decimalSeparator() == ",";
    int chosen;
    {
        // The inner block destroys the choice dialog before a file dialog opens; just the number
        // chosen outlives it.
        TfrmOpenSave choice(dialogParent());
        choice.setUpOpen(comma);
        chosen = choice.choose();
    }
    // A result that matches none of the three opens nothing.
    if (chosen == TfrmOpenSave::ResultSets)
        openCollection();
    else if (chosen == TfrmOpenSave::ResultSingleSet)
        OpenSingleDataFile();
    else if (chosen == TfrmOpenSave::ResultCapture)
        OpenCaptureFile();
}

void OpenSaveCommands::openCollection() {
    // One reading of the clock serves both the window and the loader, so the two work with the
    // same moment.
    const QDateTime now = platform_.now();
    // The window is there even when the user then cancels the file dialog.
    dataLogger_.OpenDataLoggerGraph(now);
    FileDialogRequest r = request(true);
    r.filters = FileFilters::collectionOpen();
    r.defaultSuffix = "REC";
    const QString name = askFileName(dialogParent(), r);
    // An empty name means that no file was picked. The test comes first, so the opener gets a real
    // name, and a file that failed to open is not remembered.
    if (!name.isEmpty() && openCollectionFile(name, now))
        remember(name);
}

bool OpenSaveCommands::openCollectionFile(const QString &name, const QDateTime &now) {
    DataLogger &logger = program_.dataLogger;
    const DataLogger::OpenResult result = logger.OpenDataSetCollection(name, now);
    switch (result) {
    case DataLogger::OpenResult::Opened:
        dataLogger_.showStore();
        return true;
    case DataLogger::OpenResult::FolderFailed:
        // The message is the folder alone, without the file's name: a store at /data/tmp/store.rec
        // shows /data/tmp.
        showMessage(dialogParent(),
                    QDir::toNativeSeparators(QFileInfo(logger.temporaryStorePath()).path()));
        // The store holds the opened sets: the list and the chart follow it.
        dataLogger_.showStore();
        return true;
    default:
        // A file that cannot be read leaves the data sets on screen as they
        // were: say so, or they would pass for the file's.
        showMessage(dialogParent(), collectionErrorText(result, name, logger.badSet()));
        return false;
    }
}

void OpenSaveCommands::OpenSingleDataFile() {
    FileDialogRequest r = request(true);
    r.filters = FileFilters::graph(ProgramState::ModelWord,
                                   program_.conventions().locale.decimalPoint().at(0));
    const QString name = askFileName(dialogParent(), r);
    if (!name.isEmpty() && openSingleDataFile(name))
        remember(name);
}

// The suffix alone picks the reader. It is what follows the last dot, in lower case, so "RUN.GHF"
// opens as a graph and "noise.old.csv" as text. Any other extension returns false and opens
// nothing.
bool OpenSaveCommands::openSingleDataFile(const QString &name) {
    const QString extension = QFileInfo(name).suffix().toLower();
    if (extension == "ghf")
        return openGraphFile(name);
    if (extension == "csv" || extension == "txt")
        return lists_.openTextFile(
            name,
            FieldSeparators::forFile(name, program_.conventions().locale.decimalPoint().at(0)));
    return false;
}

// Works in two stages: the file is read into block before any window exists, and the chart then
// decodes the block. A file that fails the first stage never makes a window appear.
bool OpenSaveCommands::openGraphFile(const QString &name) {
    QByteArray block;
    const GraphFile::LoadResult loaded = GraphFile::load(name, block);
    if (loaded != GraphFile::LoadResult::Ok) {
        showMessage(dialogParent(), graphFileErrorText(loaded, name));
        return false;
    }
    // The shape stays unset because the file's state supplies it. The window is 40 pixels lower
    // than the workspace area: an area 700 high gives 660.
    TfrmGraph *graph =
        openGraphWindow(workspace_, {name, GraphRole::File, 40, std::nullopt, QString()}).graph;
    if (!graph->restoreState(block)) {
        // The window is already in the workspace by now. Deleting the widget that holds it takes
        // graph along, since a Qt parent owns its children, so graph must not be used after this.
        delete graph->parentWidget();
        showMessage(dialogParent(), notAGraphFileText(name));
        return false;
    }
    graph->ShowGraphStatistics();
    graph->refreshChart();
    return true;
}

void OpenSaveCommands::OpenCaptureFile() {
    FileDialogRequest r = request(true);
    r.filters = FileFilters::captureOpen(ProgramState::ModelWord);
    const QString name = askFileName(dialogParent(), r);
    if (!name.isEmpty() && openCaptureFile(name))
        remember(name);
}

bool OpenSaveCommands::openCaptureFile(const QString &name) {
    const std::optional<std::vector<QStringList>> rows = CaptureFile::load(name);
    // No value means that the file could not be loaded, and no window is made. A file with an
    // empty list of rows still has a value and opens.
    if (!rows)
        return false;
    auto *capture = new TfrmDataCapture;
    capture->setWindowTitle(name);
    workspace_.addWindow(*capture);
    capture->showFileRows(*rows, platform_);
    return true;
}

void OpenSaveCommands::remember(const QString &name) {
    addRecentFile(program_.settings.recentFiles, name);
}

void OpenSaveCommands::openRecentFile(const QString &name) {
    QStringList &recent = program_.settings.recentFiles;
    if (!QFileInfo(name).isFile()) {
        removeRecentFile(recent, name);
        showMessage(dialogParent(), QString("Cannot open %1: the file is not there any more.")
                                        .arg(QDir::toNativeSeparators(name)));
        return;
    }
    // A file that is there but does not open keeps its entry in the list.
    if (openByKind(name))
        remember(name);
}

void OpenSaveCommands::openFile(const QString &name) {
    const QFileInfo file(name);
    // isFile() is false for a folder as well as for a missing path; exists() then tells the two
    // apart for the message.
    if (!file.isFile()) {
        showMessage(dialogParent(),
                    QString(file.exists() ? "Cannot open %1: it is not a file."
                                          : "Cannot open %1: there is no such file.")
                        .arg(QDir::toNativeSeparators(name)));
        return;
    }
    if (openByKind(name))
        remember(name);
}

// Takes .rec and .cap itself and leaves the rest to openSingleDataFile, whose false for an unknown
// extension is passed on to the caller.
bool OpenSaveCommands::openByKind(const QString &name) {
    const QString extension = QFileInfo(name).suffix().toLower();
    if (extension == "rec") {
        // As Open does: the data logger window shows the collection.
        const QDateTime now = platform_.now();
        dataLogger_.OpenDataLoggerGraph(now);
        return openCollectionFile(name, now);
    }
    if (extension == "cap")
        return openCaptureFile(name);
    return openSingleDataFile(name);
}
