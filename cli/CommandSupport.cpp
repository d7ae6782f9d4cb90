/*
 * Splits a command's arguments into options, flags and the rest, and writes the lines the commands
 * answer with. takeRepeated is for options that may come again, since parse keeps one value per
 * name; it has to run before parse, which refuses option names it was not given.
 */
#include "CommandSupport.h"

namespace lx742::cli {

QString Arguments::missing(const QStringList &names) const {
    for (const QString &name : names)
        if (!options.count(name) && !flags.contains(name))
            return QString("%1 is missing").arg(name);
    return {};
}

QString Arguments::unexpected(int count, const QString &what) const {
    if (positional.size() < count)
        return QString("%1 is missing").arg(what);
    if (positional.size() > count)
        return QString("unexpected argument %1").arg(positional[count]);
    return {};
}

bool parse(const QStringList &args, const QStringList &valued, const QStringList &flags,
           Arguments &parsed, QString *why) {
    const auto refuse = [why](const QString &text) {
        if (why)
            *why = text;
        return false;
    };
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (valued.contains(a)) {
            if (i + 1 >= args.size())
                return refuse(QString("%1 needs a value").arg(a));
            // The next argument is the value whatever it looks like, "--json" too; of an option
            // given twice the last value stays.
            parsed.options[a] = args[++i];
        } else if (flags.contains(a)) {
            parsed.flags.append(a);
        } else if (a.startsWith("--")) {
            return refuse(QString("unknown option %1").arg(a));
        } else {
            parsed.positional.append(a);
        }
    }
    return true;
}

bool takeRepeated(QStringList &args, const QString &name, QStringList &values, QString *why) {
    // i stays put after a removal, as the next argument has moved into its place. On a false
    // return, pairs already taken are gone from args.
    for (int i = 0; i < args.size();) {
        if (args[i] != name) {
            ++i;
            continue;
        }
        if (i + 1 >= args.size()) {
            if (why)
                *why = QString("%1 needs a value").arg(name);
            return false;
        }
        values << args[i + 1];
        args.remove(i, 2);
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
