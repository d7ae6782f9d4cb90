/*
 * Keeps the date conventions and works out where the program's files lie. The paths are computed
 * anew on each call from the folder overrides, DataFolder and the disk, so they can change once
 * prepareDataFolder has run or a template was saved.
 */
#include "ProgramState.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace lx742 {

// The data logger gets a function, not a path, so it can ask for the folder after DataFolder has
// changed.
ProgramState::ProgramState(const Conventions &conventions, ProgramFolders folders)
    : dataLogger([this] { return temporaryFolder(); }), folders_(std::move(folders)) {
    setConventions(conventions);
}

void ProgramState::setConventions(const Conventions &conventions) {
    conventions_ = conventions;
    const DateFormat format = DateFormat::fromShortFormat(conventions.shortDateFormat);
    DateSep = format.dateSep;
    DateOrder = format.dateOrder;
}

// The help file marks a folder that holds the program's files. Without it, /usr/bin leads to
// /usr/share/lx742 if that folder exists, and otherwise back to the binary's folder.
QString programFilesFolder(const QString &binaryFolder) {
    const QDir beside(binaryFolder);
    if (beside.exists("LX742Help.htm"))
        return beside.path();
    const QString shared = QDir::cleanPath(beside.filePath("../share/lx742"));
    return QFileInfo(shared).isDir() ? shared : beside.path();
}

QString ProgramState::programFolder() const {
    return folders_.program.isEmpty() ? programFilesFolder(QCoreApplication::applicationDirPath())
                                      : folders_.program;
}

QString ProgramState::userFilesFolder() const {
    return DataFolder.isEmpty() ? programFolder() : DataFolder;
}

QString ProgramState::temporaryFolder() const {
    return QDir(userFilesFolder()).filePath("temp");
}

QString ProgramState::downloadArchiveFolder() const {
    return QDir(userFilesFolder()).filePath("downloads");
}

QString ProgramState::programTemplate() const {
    return QDir(programFolder()).filePath("template/graph.ghf");
}

QString ProgramState::userTemplate() const {
    const QString userData =
        folders_.userData.isEmpty()
            ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
            : folders_.userData;
    return QDir(userData).filePath("template/graph.ghf");
}

QString ProgramState::templateReadPath() const {
    // Where a template is saved is where it is read, so a saved look is the
    // one the next graph gets.
    const QString own = templateWritePath();
    if (QFileInfo::exists(own))
        return own;
    const QString user = userTemplate();
    // The last choice is returned without a check, so the path may name a file that does not
    // exist.
    return QFileInfo::exists(user) ? user : programTemplate();
}

QString ProgramState::templateWritePath() const {
    const QFileInfo folder(programFolder());
    const QFileInfo templates(QDir(folder.filePath()).filePath("template"));
    // An existing template folder decides by its own rights; if there is none, the program folder
    // must be writable to take one.
    const bool programFolderWritable =
        templates.exists() ? templates.isWritable() : folder.isWritable();
    return programFolderWritable ? programTemplate() : userTemplate();
}

void ProgramState::prepareDataFolder(const QString &documentsFolder) {
    // The qualifier is needed: the plain name would find this method instead of the free function.
    DataFolder = lx742::prepareDataFolder(documentsFolder);
}

} // namespace lx742
