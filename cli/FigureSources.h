#pragma once

#include "CliEnvironment.h"

#include "graph/NoiseReadings.h"

#include <QString>
#include <vector>

namespace lx742::cli {

// One recording to work the noise figures out for: a data set of a
// collection, or the one graph of a text or graph file.
struct FigureSource {
    int set = 1;   // the set number; 1 for a text or graph file
    QString title; // "Set 2", or the file's name
    NoiseReadings readings;
};

// The recordings of a collection (.rec), a text file as the reading list
// reads it (.txt, .csv) or a graph file (.ghf), told apart by the extension.
// Empty when read; otherwise the line that says why not.
QString readFigureSources(const QString &fileName, Environment &env,
                          std::vector<FigureSource> &sources);

} // namespace lx742::cli
