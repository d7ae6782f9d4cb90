#pragma once

class QComboBox;
class QLocale;
class QString;

// The sampling-rate choices (0.1 to 30 seconds) as a list's items, written
// with the system's decimal separator. Filling a list again rewrites the
// texts and keeps its selection and the text being edited.
void showRateItems(QComboBox *box);

// A rate as the list writes its items (one decimal), or with as many decimals
// as it needs when one would change it.
QString rateText(float rate, const QLocale &locale);
