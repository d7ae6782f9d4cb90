#pragma once

// What every command of the command line program uses: its arguments, its
// lines on the streams and its exit statuses.

#include "CliEnvironment.h"

#include <QString>
#include <QStringList>
#include <map>
#include <ostream>

namespace lx742::cli {

// Options of the form --name value, flags of the form --name, and the rest
// in order. False on an option that is not known or lacks its value.
struct Arguments {
    std::map<QString, QString> options;
    QStringList flags;
    QStringList positional;
};

bool parse(const QStringList &args, const QStringList &valued, const QStringList &flags,
           Arguments &parsed);

// One line, flushed at once: a watching person or a log sees it as it comes.
void line(std::ostream *stream, const QString &text);

// The line on stderr; MeterOrFileError.
int failure(Environment &env, const QString &text);

// The command's usage line on stderr; BadUsage.
int usageError(Environment &env, const char *command);

} // namespace lx742::cli
