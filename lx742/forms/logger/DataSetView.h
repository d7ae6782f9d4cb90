#pragma once

#include <QString>

class TfrmGraph;

namespace lx742 {

struct Conventions;
struct DataSetStore;

// The data logger window's view of the data set store: the list of sets on
// the left, and one set at a time on the chart with its figures.

// One row per data set: number, date, time, interval, count, weighting. The
// first row is selected.
void FillDataSetsList(TfrmGraph &graph, const DataSetStore &store, const Conventions &conventions);
// Data set k (0-based) on the chart, its figures in the statistics fields and
// the cursors at a third and two thirds. Does nothing for k out of range.
void ShowDataSet(TfrmGraph &graph, const DataSetStore &store, int k,
                 const Conventions &conventions);

// An interval as minutes and seconds, two digits each: 5 gives "00:05".
QString intervalText(int seconds);

} // namespace lx742
