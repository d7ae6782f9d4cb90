/*
 * Fills a combo box with the fixed sampling rates and writes single rates in the same style, so a
 * rate's text matches its list item.
 */
#include "forms/realtime/RateItems.h"

#include <QComboBox>
#include <QLocale>

namespace {
const double kRates[] = {0.1, 0.2, 0.5, 1, 2, 5, 10, 20, 30};
} // namespace

void showRateItems(QComboBox *box) {
    // Blocked signals keep the rewriting from looking like a user's choice.
    const QSignalBlocker blocker(box);
    const bool filled = box->count() > 0;
    const int selected = box->currentIndex();
    const QString edited = box->isEditable() ? box->currentText() : QString();
    const QLocale locale;
    for (int i = 0; i < int(std::size(kRates)); ++i) {
        const QString text = locale.toString(kRates[i], 'f', 1);
        if (i < box->count())
            box->setItemText(i, text);
        else
            box->addItem(text);
    }
    if (filled)
        box->setCurrentIndex(selected);
    // Selecting an index replaces the edit text, so the edited text goes back last.
    if (filled && box->isEditable())
        box->setEditText(edited);
}

QString rateText(float rate, const QLocale &locale) {
    const QString text = locale.toString(double(rate), 'f', 1);
    bool ok = false;
    // 0.125 gives "0.1", which reads back as another value, so "0.125" is returned instead.
    if (locale.toFloat(text, &ok) == rate && ok)
        return text;
    return locale.toString(double(rate), 'g', QLocale::FloatingPointShortest);
}
