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
// in order. False on an option that is not known or lacks its value; why
// then says which.
struct Arguments {
    std::map<QString, QString> options;
    QStringList flags;
    QStringList positional;

    // "--out is missing" for the first of names not given; empty when all are.
    QString missing(const QStringList &names) const;
    // "FILE.rec is missing" or "unexpected argument b" when the rest is not
    // count arguments (what names the first one); empty when it is.
    QString unexpected(int count, const QString &what = {}) const;
};

bool parse(const QStringList &args, const QStringList &valued, const QStringList &flags,
           Arguments &parsed, QString *why = nullptr);

// Takes every "name value" pair of an option that may come more than once
// out of args, values in order; false when one lacks its value (why says so).
bool takeRepeated(QStringList &args, const QString &name, QStringList &values,
                  QString *why = nullptr);

// One line, flushed at once: a watching person or a log sees it as it comes.
void line(std::ostream *stream, const QString &text);

// The line on stderr; MeterOrFileError.
int failure(Environment &env, const QString &text);

// What was wrong ("lx742-cli export: --out is missing"), when known, and
// the command's usage line on stderr; BadUsage.
int usageError(Environment &env, const char *command, const QString &why = {});

} // namespace lx742::cli
