/*
 * Writes the sampling-rate texts into a combo box, in place where items exist already, with the
 * box's signals blocked meanwhile.
 */
#include "forms/common/RateItems.h"

#include "realtime/SamplingRates.h"

#include <QComboBox>
#include <QLocale>

void showRateItems(QComboBox *box) {
    const QSignalBlocker blocker(box);
    const bool filled = box->count() > 0;
    const int selected = box->currentIndex();
    const QString edited = box->isEditable() ? box->currentText() : QString();
    const QStringList texts = lx742::samplingRateTexts(QLocale());
    for (int i = 0; i < texts.size(); ++i) {
        if (i < box->count())
            box->setItemText(i, texts[i]);
        else
            box->addItem(texts[i]);
    }
    if (filled)
        box->setCurrentIndex(selected);
    // Comes last, since setting the index above puts the item's text into the edit field.
    if (filled && box->isEditable())
        box->setEditText(edited);
}
