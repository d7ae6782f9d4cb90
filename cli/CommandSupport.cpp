#include "CommandSupport.h"

namespace lx742::cli {

bool parse(const QStringList &args, const QStringList &valued, const QStringList &flags,
           Arguments &parsed) {
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (valued.contains(a)) {
            if (i + 1 >= args.size())
                return false;
            parsed.options[a] = args[++i];
        } else if (flags.contains(a)) {
            parsed.flags.append(a);
        } else if (a.startsWith("--")) {
            return false;
        } else {
            parsed.positional.append(a);
        }
    }
    return true;
}

void line(std::ostream *stream, const QString &text) {
    *stream << text.toLocal8Bit().constData() << '\n';
    stream->flush();
}

int failure(Environment &env, const QString &text) {
    line(env.err, text);
    return MeterOrFileError;
}

} // namespace lx742::cli
