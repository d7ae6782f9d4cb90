#pragma once

#include "CliEnvironment.h"
#include "logger/DataLogger.h"

#include <QTemporaryDir>
#include <memory>

namespace lx742::cli {

// A collection file read as "Open" reads it, into a logger whose temporary
// store lives only as long as the command.
class CollectionReader {
public:
    // Empty when read; otherwise the line that says why not.
    QString open(const QString &fileName, Environment &env);
    const DataSetStore &store() const { return logger_->store(); }

private:
    QTemporaryDir folder_;
    std::unique_ptr<DataLogger> logger_;
};

} // namespace lx742::cli
