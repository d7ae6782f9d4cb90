#pragma once

class QComboBox;

// The sampling-rate choices (realtime/SamplingRates.h) as a list's items,
// written with the system's decimal separator. Filling a list again rewrites
// the texts and keeps its selection and the text being edited.
void showRateItems(QComboBox *box);
