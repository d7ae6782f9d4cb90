#include "ProgramState.h"

namespace lx742 {

ProgramState::ProgramState(const Conventions &conventions) {
    setConventions(conventions);
}

void ProgramState::setConventions(const Conventions &conventions) {
    conventions_ = conventions;
    const DateFormat format = DateFormat::fromShortFormat(conventions.shortDateFormat);
    DateSep = format.dateSep;
    DateOrder = format.dateOrder;
}

void ProgramState::prepareDataFolder(const QString &documentsFolder) {
    DataFolder = lx742::prepareDataFolder(documentsFolder);
}

} // namespace lx742
