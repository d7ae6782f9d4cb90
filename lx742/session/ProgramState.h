#pragma once

#include "graph/Annotations.h"
#include "graph/LineCursorIndexes.h"
#include "settings/Conventions.h"
#include "settings/Settings.h"

#include <QString>

namespace lx742 {

// The program-wide values that are not the link's: the product word, the
// system's date and number conventions, the data folder and the settings
// kept between runs. The program creates one and hands it to whoever needs
// it; tests build as many as they like.
class ProgramState {
public:
    static constexpr const char *ModelWord = "LX742";

    explicit ProgramState(
        const Conventions &conventions = Conventions::fromLocale(QLocale::system()));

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

private:
    Conventions conventions_;
};

} // namespace lx742
