#pragma once

class QComboBox;

// The sampling-rate choices (0.1 to 30 seconds) as a list's items, written
// with the system's decimal separator. Filling a list again rewrites the
// texts and keeps its selection and the text being edited.
void showRateItems(QComboBox *box);
