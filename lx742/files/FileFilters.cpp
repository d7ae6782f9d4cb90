/*
 * Builds the choices of the file dialogs, each pairing a text with the pattern it matches. The
 * lists depend only on the arguments: the model word picks the product name in some texts, and a
 * decimal comma drops the comma-separated choice.
 */
#include "FileFilters.h"

namespace lx742::FileFilters {

namespace {
// The other product that shares the program names itself in its filters.
QString productIn(const QString &modelWord) {
    // Any other word, an empty one included, counts as LX742.
    return modelWord == "LX655021" ? "LX655021" : "LX742";
}
} // namespace

QList<FileFilter> graph(const QString &modelWord, QChar decimalSeparator) {
    QList<FileFilter> filters{
        {QString("Graph file(*.ghf,only for %1)").arg(productIn(modelWord)), "*.GHF"},
        {"TXT file(*.txt,data seperated by tab)", "*.TXT"},
    };
    // Appended last, so the first two choices keep their positions either way.
    if (decimalSeparator != ',')
        filters << FileFilter{"EXCEL file format(*.CSV,seperated by comma)", "*.CSV"};
    return filters;
}

QList<FileFilter> readingList(QChar decimalSeparator) {
    // The leading space is part of the text: operator== tells this entry from the TXT entry below.
    if (decimalSeparator == ',')
        return {{" TXT file(*.txt,data seperated by tab)", "*.TXT"}};
    return {{"TXT file(*.txt,data seperated by tab)", "*.TXT"},
            {"EXCEL file format(*.csv,seperated by comma) ", "*.CSV"}};
}

QList<FileFilter> captureSave() {
    return {{" CAP file(*.CAP)", "*.CAP"}};
}

QList<FileFilter> captureOpen(const QString &modelWord) {
    return {{QString("Capture file(*.CAP,only for %1)").arg(productIn(modelWord)), "*.CAP"}};
}

QList<FileFilter> collectionSave(const QString &modelWord) {
    return {{QString("Data Set Collection file(*.rec,only for %1)").arg(productIn(modelWord)),
             "*.REC"}};
}

QList<FileFilter> collectionOpen() {
    return {{"Data Sets Collection (*.REC)", "*.REC"}};
}

QList<FileFilter> picture() {
    // Text and pattern differ in letter case, and operator== compares both as written.
    return {{"PNG picture(*.png)", "*.PNG"}, {"PDF document(*.pdf, vector)", "*.PDF"}};
}

QList<FileFilter> report() {
    return {{"PDF document(*.pdf)", "*.PDF"}};
}

} // namespace lx742::FileFilters
