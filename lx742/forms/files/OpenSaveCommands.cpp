#include "forms/files/OpenSaveCommands.h"

#include "forms/logger/DataLoggerCommands.h"
#include "forms/shell/FileDialogs.h"
#include "forms/graph/GraphPreparation.h"
#include "forms/graph/GraphSaving.h"
#include "forms/shell/Messages.h"
#include "forms/logger/Udatacapture.h"
#include "forms/graph/Ugraph.h"
#include "forms/shell/Umain.h"
#include "forms/files/Uopensave.h"
#include "chart/Chart.h"
#include "files/CaptureFile.h"
#include "files/GraphFile.h"
#include "logger/DataLogger.h"
#include "session/MeterSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

using namespace lx742;

FileDialogRequest OpenSaveCommands::request(bool open) const {
    FileDialogRequest r;
    r.kind = open ? FileDialogRequest::Open : FileDialogRequest::Save;
    const QString folder = main_.program().DataFolder;
    r.folder = folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
    return r;
}

void OpenSaveCommands::Save1Click(QWidget *window) {
    if (auto *graph = qobject_cast<TfrmGraph *>(window)) {
        if (graph->windowTitle() != "DataLogger") {
            SaveGraphAs(&main_, *graph->Chart1, main_.program());
            return;
        }
        TfrmOpenSave choice(&main_);
        choice.setUpSave();
        const int chosen = choice.choose();
        if (chosen == TfrmOpenSave::ResultSets) {
            FileDialogRequest r = request(false);
            r.filters = FileFilters::collectionSave(ProgramState::ModelWord);
            r.defaultSuffix = "REC";
            const QString name = askFileName(&main_, r);
            if (!name.isEmpty())
                main_.program().dataLogger.SaveDataSetCollection(name);
        } else if (chosen == TfrmOpenSave::ResultSingleSet) {
            SaveGraphAs(&main_, *graph->Chart1, main_.program());
        }
        return;
    }
    if (auto *capture = qobject_cast<TfrmDataCapture *>(window)) {
        FileDialogRequest r = request(false);
        r.filters = FileFilters::captureSave();
        r.defaultSuffix = "CAP";
        const QString name = askFileName(&main_, r);
        if (!name.isEmpty())
            CaptureFile::save(name, capture->readingRows(CaptureFile::kLines));
    }
}

void OpenSaveCommands::Open1Click() {
    const bool comma = main_.program().conventions().decimalSeparator() == ",";
    int chosen;
    {
        TfrmOpenSave choice(&main_);
        choice.setUpOpen(comma);
        chosen = choice.choose();
    }
    if (chosen == TfrmOpenSave::ResultSets)
        openCollection();
    else if (chosen == TfrmOpenSave::ResultSingleSet)
        OpenSingleDataFile();
    else if (chosen == TfrmOpenSave::ResultCapture)
        OpenCaptureFile();
}

void OpenSaveCommands::openCollection() {
    const QDateTime now = main_.session().platform().now();
    // The window is there even when the user then cancels the file dialog.
    main_.dataLoggerCommands().OpenDataLoggerGraph(now);
    FileDialogRequest r = request(true);
    r.filters = FileFilters::collectionOpen();
    r.defaultSuffix = "REC";
    const QString name = askFileName(&main_, r);
    if (name.isEmpty())
        return;
    DataLogger &logger = main_.program().dataLogger;
    switch (logger.OpenDataSetCollection(name, now)) {
    case DataLogger::OpenResult::Opened:
        main_.dataLoggerCommands().showStore();
        break;
    case DataLogger::OpenResult::FolderFailed:
        showMessage(&main_,
                    QDir::toNativeSeparators(QFileInfo(logger.temporaryStorePath()).path()));
        break;
    default:
        // A file that cannot be read leaves the data sets on screen as they were.
        break;
    }
}

void OpenSaveCommands::OpenSingleDataFile() {
    FileDialogRequest r = request(true);
    r.filters = FileFilters::graph(ProgramState::ModelWord,
                                   main_.program().conventions().locale.decimalPoint().at(0));
    const QString name = askFileName(&main_, r);
    if (name.isEmpty())
        return;
    if (QFileInfo(name).suffix().toLower() == "ghf")
        openGraphFile(name);
}

void OpenSaveCommands::openGraphFile(const QString &name) {
    QByteArray block;
    const GraphFile::LoadResult loaded = GraphFile::load(name, block);
    if (loaded != GraphFile::LoadResult::Ok) {
        showMessage(&main_, graphFileErrorText(loaded, name));
        return;
    }
    TfrmGraph *graph = main_.newGraphWindow(name);
    QWidget *frame = graph->parentWidget();
    if (!graph->Chart1->restoreState(block)) {
        delete frame;
        showMessage(&main_, notAGraphFileText(name));
        return;
    }
    frame->setGeometry(0, 0, main_.width(), std::max(main_.mdiArea->height() - 40, 100));
    graph->ShowGraphStatistics();
    graph->Chart1->refresh();
}

void OpenSaveCommands::OpenCaptureFile() {
    FileDialogRequest r = request(true);
    r.filters = FileFilters::captureOpen(ProgramState::ModelWord);
    const QString name = askFileName(&main_, r);
    if (name.isEmpty())
        return;
    const std::optional<std::vector<QStringList>> rows = CaptureFile::load(name);
    if (!rows)
        return;
    auto *capture = new TfrmDataCapture;
    capture->setWindowTitle(name);
    capture->showIn(*main_.mdiArea);
    capture->showFileRows(*rows);
}
