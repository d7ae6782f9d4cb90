#pragma once

// The noise figures of one recording in words: the lines the figures command
// prints, or the object its --json prints.

#include "FigureSources.h"

#include "graph/NoiseFigures.h"
#include "settings/Conventions.h"

#include <QJsonObject>
#include <QStringList>

namespace lx742::cli {

// The "version" of the JSON objects; raised when a field changes its meaning
// or goes away (new fields keep it).
constexpr int kFiguresJsonVersion = 1;

QStringList figureReportLines(const FigureSource &source, const NoiseFigures &figures,
                              const Conventions &conventions);
QJsonObject figureReportJson(const FigureSource &source, const NoiseFigures &figures);

} // namespace lx742::cli
