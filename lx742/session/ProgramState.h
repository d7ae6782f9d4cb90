#pragma once

#include "graph/Annotations.h"
#include "graph/LineCursorIndexes.h"
#include "logger/DataLogger.h"
#include "session/Settings.h"
#include "settings/Conventions.h"

#include <QString>

namespace lx742 {

// The program's own folder (where its help page and graph template lie) and
// the user's application data folder; empty means the system's
// (programFilesFolder of the folder the program lies in, the application
// data location). Tests give folders of their own.
struct ProgramFolders {
    QString program;
    QString userData;
};

// Where the program's files lie for a program in binaryFolder: beside it when
// its help page is there (the build tree), else ../share/lx742 when that
// exists (an installed program, bin/ holding programs only), else beside it.
QString programFilesFolder(const QString &binaryFolder);

// The program-wide values that are not the link's: the product word, the
// system's date and number conventions, where the user's files go and the
// settings kept between runs. The program creates one and hands it to
// whoever needs it; tests build as many as they like.
class ProgramState {
public:
    static constexpr const char *ModelWord = "LX742";

    explicit ProgramState(
        const Conventions &conventions = Conventions::fromLocale(QLocale::system()),
        ProgramFolders folders = {});
    // The data logger finds its temporary folder through this object.
    ProgramState(const ProgramState &) = delete;
    ProgramState &operator=(const ProgramState &) = delete;

    const Conventions &conventions() const { return conventions_; }
    // DateSep and DateOrder follow the new short date format.
    void setConventions(const Conventions &conventions);

    // The data folder under the user's documents folder (see prepareDataFolder).
    void prepareDataFolder(const QString &documentsFolder);

    QString DateSep;
    int DateOrder = 2;
    QString DataFolder;
    Settings settings;
    // Shared by every graph window: the annotation mode and counter, and the
    // line cursors' point indexes (the last slider moved wins).
    Annotations annotations;
    LineCursorIndexes cursors;
    // The data sets of the last good download or collection and the
    // temporary store behind them (see temporaryFolder).
    DataLogger dataLogger;

    // Where the user's files go and the file dialogs start: the data folder,
    // or the program's folder when there is no data folder.
    QString userFilesFolder() const;
    // "temp" inside the user files folder.
    QString temporaryFolder() const;
    // "downloads" inside the user files folder: every good download is kept there.
    QString downloadArchiveFolder() const;
    // The graph template: the one at templateWritePath() when it is there,
    // else the user's copy, else the one in the program's folder.
    QString templateReadPath() const;
    // Where a new template is saved: in the program's folder while it
    // can be written, else in the user's application data.
    QString templateWritePath() const;

private:
    QString programFolder() const;
    QString programTemplate() const;
    QString userTemplate() const;

    Conventions conventions_;
    ProgramFolders folders_;
};

} // namespace lx742
