#pragma once

// The command line program: its commands by name.

#include "CliEnvironment.h"

#include <QStringList>

namespace lx742::cli {

// "path<TAB>description<TAB>vvvv:pppp", the ids left empty when unknown.
QString portLineText(const PortLine &port);

// Runs one command; arguments without the program name.
int run(const QStringList &arguments, Environment &env);

} // namespace lx742::cli
