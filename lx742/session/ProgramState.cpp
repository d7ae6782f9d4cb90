#include "ProgramState.h"

#include <QCoreApplication>
#include <QDir>

namespace lx742 {

ProgramState::ProgramState(const Conventions &conventions)
    : dataLogger([this] { return temporaryFolder(); }) {
    setConventions(conventions);
}

void ProgramState::setConventions(const Conventions &conventions) {
    conventions_ = conventions;
    const DateFormat format = DateFormat::fromShortFormat(conventions.shortDateFormat);
    DateSep = format.dateSep;
    DateOrder = format.dateOrder;
}

QString ProgramState::temporaryFolder() const {
    const QString base = DataFolder.isEmpty() ? QCoreApplication::applicationDirPath() : DataFolder;
    return QDir(base).filePath("temp");
}

void ProgramState::prepareDataFolder(const QString &documentsFolder) {
    DataFolder = lx742::prepareDataFolder(documentsFolder);
}

} // namespace lx742
