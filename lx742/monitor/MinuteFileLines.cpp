/*
 * Formats one minute's figures as a line of the minute file, with the time written by DayFileLines
 * so that both kinds of file agree.
 */
#include "MinuteFileLines.h"

#include "DayFileLines.h"

#include <QStringList>

namespace lx742 {

namespace {

QString decibels(const std::optional<double> &db) {
    // A missing figure leaves its field empty, so the columns keep their places.
    return db ? QString::number(*db, 'f', 1) : QString();
}

} // namespace

QByteArray MinuteFileLines::header() {
    return QString("# LX742 minute file %1: minute,leq,lmax,lmin,l10,l90,coverage,weighting\n")
        .arg(kVersion)
        .toUtf8();
}

QByteArray MinuteFileLines::line(const MinuteFigures &m) {
    // The order must match header(); a coverage of 0.975 is written as 97.5.
    const QStringList fields{DayFileLines::timeText(m.start),
                             decibels(m.leq),
                             decibels(m.lmax),
                             decibels(m.lmin),
                             decibels(m.l10),
                             decibels(m.l90),
                             QString::number(m.coverage * 100.0, 'f', 1),
                             QString::fromLatin1(m.weighting)};
    return (fields.join(',') + '\n').toUtf8();
}

} // namespace lx742
