/*
 * Saves a graph under a name the user picks, with the name's extension choosing the format. A
 * graph file takes the chart's state as one block; a text file takes the points and goes through
 * the shared line saving, which supplies the range of lines and the progress. The outcome tells a
 * whole file from a partial one and from none, and SaveGraphAs narrows it to true for a whole
 * file.
 */
#include "forms/graph/GraphSaving.h"

#include "chart/ChartStateCodec.h"
#include "files/GraphFile.h"
#include "files/GraphTextWriter.h"
#include "files/GridTextWriter.h"
#include "forms/common/FileDialogs.h"
#include "forms/common/Messages.h"
#include "forms/common/TextSaving.h"
#include "forms/graph/Ugraph.h"
#include "link/Platform.h"
#include "realtime/SampleSink.h"
#include "session/ProgramState.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace lx742 {

namespace {

TextSaved writeGraphFile(QWidget *parent, TfrmGraph &graph, const QString &name,
                         const ProgramState &program, Platform &platform) {
    const QString extension = QFileInfo(name).suffix().toLower();
    if (extension == "ghf") {
        const QByteArray block = graph.saveState();
        // A graph drawn from a long reading list may hold more than a graph
        // file does; such a file could never be opened again.
        ChartContent readBack;
        // Just the success of the decoding counts; its content is dropped. The test comes before
        // the target is touched, so an older file of that name survives a graph that is too large.
        if (!ChartStateCodec::decode(block, readBack)) {
            // The L in %L2 and %L3 formats the limits for the locale: 12000 reads 12,000 in
            // English.
            showMessage(parent, QString("Cannot save %1: a graph file holds at most %L2 points "
                                        "and %L3 annotations; save the readings as text.")
                                    .arg(QDir::toNativeSeparators(name))
                                    .arg(ChartStateCodec::kMaxPoints)
                                    .arg(ChartStateCodec::kMaxAnnotations));
            return TextSaved::Nothing;
        }
        const SaveError error = GraphFile::save(name, block);
        if (error != SaveError::None)
            showMessage(parent, cannotSaveText(name, error));
        return error == SaveError::None ? TextSaved::Whole : TextSaved::Nothing;
    }
    if (extension == "txt")
        return WriteGraphText(parent, graph, name, '\t', program, platform);
    // toLatin1() gives 0 for a character outside Latin-1, so the separator has to be one inside
    // it, such as a comma or a semicolon.
    if (extension == "csv")
        return WriteGraphText(parent, graph, name, csvSeparator(program.conventions()).toLatin1(),
                              program, platform);
    return TextSaved::Nothing;
}

} // namespace

bool SaveGraphAs(QWidget *parent, TfrmGraph &graph, const ProgramState &program, Platform &platform,
                 QString *savedName) {
    FileDialogRequest request;
    request.kind = FileDialogRequest::Save;
    request.folder = program.userFilesFolder();
    request.filters = FileFilters::graph(ProgramState::ModelWord,
                                         program.conventions().locale.decimalPoint().at(0));
    request.defaultSuffix = "GHF";
    const QString name = askFileName(parent, request);
    if (name.isEmpty())
        return false;
    const TextSaved saved = writeGraphFile(parent, graph, name, program, platform);
    // When nothing was written, savedName keeps its old content. A caller that passes an empty
    // string can therefore tell from it whether there is a file.
    if (saved != TextSaved::Nothing && savedName)
        *savedName = name;
    return saved == TextSaved::Whole;
}

TextSaved WriteGraphText(QWidget *parent, TfrmGraph &graph, const QString &fileName, char separator,
                         const ProgramState &program, Platform &platform) {
    const GraphPoints &points = graph.samples();
    const GraphTextWriter writer(program.conventions(), separator);
    // Offers one line per point. The lambda is called back with the range and the progress, and it
    // refers to the local writer, so it must not outlive this call.
    return saveTextLines(parent, platform, &graph, points.count(), fileName,
                         [&](LineRange range, Progress *progress) {
                             return writer.WriteGraphText(points, fileName, range, progress);
                         });
}

} // namespace lx742
