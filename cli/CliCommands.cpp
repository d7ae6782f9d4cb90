/*
 * Finds the command named by the first argument in a table and runs it with the arguments after
 * it. The table also supplies the command list, the help of each command and the usage line that
 * usageError prints, so a command is described in one place. Help goes to env.out with status
 * Done, mistakes in the call go to env.err with BadUsage, and a port lost while a command runs
 * becomes a failure line. The ports command is carried out here too, on the list env.listPorts
 * gives.
 */
#include "CliCommands.h"

#include "CommandSupport.h"
#include "Commands.h"

namespace lx742::cli {

namespace {

// usage is what follows the name and may be empty; help may span several lines, as it is printed
// in one piece.
struct Command {
    const char *name;
    const char *usage;
    const char *help;
    int (*run)(const QStringList &args, Environment &env);
};

// The order here is the order of the --help list. Each name must stay equal to the one its command
// passes to usageError, which looks the row up by it.
const Command kCommands[] = {
    {"ports", "", "Lists the serial ports: path, description, USB vendor:product.", runPorts},
    {"sets", "FILE.rec [--criterion NAME]",
     "One line per data set of a collection file, fields separated by TAB; the dose is\n"
     "the criterion's (as figures takes it), osha-pel without --criterion.",
     runSets},
    {"export", "FILE.rec --set N|all --format txt|csv --out PATH",
     "Writes the readings of a data set as text (date, time, level). With --set all one\n"
     "file per set, the set number before the extension of PATH.",
     runExport},
    {"figures",
     "FILE [--set N|all] [--criterion NAME ...] [--shift HOURS] [--threshold DB] [--gap S] "
     "[--json]",
     "The noise figures of each recording in a collection (.rec), a text file (.txt, .csv)\n"
     "or a graph file (.ghf): LAeq,T, SEL, Lmax and Lmin, LEX,8h (Te the measured time or\n"
     "--shift), dose, TWA and Lavg per criterion, Lday, Levening, Lnight, Lden and Ldn with\n"
     "their coverage, the hourly table and, with --threshold, the events at or above it\n"
     "(merged when less than --gap seconds apart, default 10), each with how exact it is.\n"
     "Criteria: osha-pel, osha-hc, niosh, acgih, iso, or own:LEVEL,RATE[,THRESHOLD];\n"
     "all the named ones without --criterion. --json prints one object a line per set.",
     runFigures},
    {"download", "--port P --out FILE.rec [--repair]",
     "Downloads the data logger's memory and saves it as a data set collection. A damaged\n"
     "data set is reported by its number; --repair then drops it and the sets after it\n"
     "from the meter's memory header.",
     runDownload},
    {"recall", "--port P [--out FILE.CAP]",
     "Reads the readings stored with the meter's MEM key: one line each (level, date, time,\n"
     "weighting, response), or with --out a capture file.",
     runRecall},
    {"clock", "--port P --set-now", "Sets the meter's clock to the computer's.", runClock},
    {"interval", "--port P MM:SS",
     "Sets the data logger's recording interval (00:01 to 01:60) and restarts the meter.",
     runInterval},
    {"live", "--port P [--seconds N]",
     "One line per display frame: arrival time (ISO 8601 with the UTC offset), level (or\n"
     "OVER/UNDER), weighting, response and the MAX, MIN, REC/FULL and battery\n"
     "indications. Ends after N seconds or Ctrl+C.",
     runLive},
    {"monitor",
     "--port P --dir DIR [--sync S] [--keep-days N] [--alarm RULE ...] "
     "[--alarm-min-duration S] [--alarm-hysteresis DB] [--on-alarm PROGRAM]",
     "Keeps every display frame in one file per local day, DIR/YYYY-MM-DD.csv, until\n"
     "SIGTERM or Ctrl+C; a meter that is absent or goes away is looked for again on the\n"
     "same port. Each line reaches the system at once and the disk every S seconds (10).\n"
     "Each minute's Leq, Lmax, Lmin, L10, L90 and coverage go to DIR/YYYY-MM-DD-minutes.csv.\n"
     "--keep-days N removes the files of days that ended more than N days ago.\n"
     "--alarm LAeq,5min>65 (or LCeq; window in s, min or h) is raised once the rolling\n"
     "level over the window has been above the threshold for --alarm-min-duration\n"
     "seconds (0) and cleared when it falls --alarm-hysteresis dB (2) below it; give it\n"
     "again for more alarms. Each alarm goes to DIR/YYYY-MM-DD-alarms.csv, and runs\n"
     "PROGRAM ALARM START LEVEL THRESHOLD once (no shell), ended after a minute.\n"
     "SIGUSR1 prints the status; lx742-cli monitor-status DIR tells it from elsewhere.",
     runMonitor},
    {"monitor-status", "DIR",
     "What the monitor running on DIR last said of itself (it says it every few seconds):\n"
     "since when it runs, readings kept, gaps, the current level and the alarms; a\n"
     "running monitor says the same on its output on SIGUSR1. Exit status 1 when no\n"
     "monitor is running on DIR.",
     runMonitorStatus},
};

// The name must match exactly, case included; nullptr when no row has it.
const Command *findCommand(const QString &name) {
    for (const Command &c : kCommands)
        if (name == c.name)
            return &c;
    return nullptr;
}

const char kUsage[] = "usage: lx742-cli COMMAND [ARGUMENTS] (lx742-cli --help lists the commands)";

void listCommands(std::ostream *stream) {
    line(stream, "usage: lx742-cli COMMAND [ARGUMENTS]");
    line(stream, "");
    line(stream, "Commands (lx742-cli COMMAND --help tells more):");
    // trimmed drops the space an empty usage leaves at the end, but the indentation with it, so
    // prepend puts that back: "  ports " becomes "ports", then "  ports".
    for (const Command &c : kCommands)
        line(stream, QString("  %1 %2").arg(c.name, c.usage).trimmed().prepend("  "));
}

} // namespace

// command must be a name from kCommands: the row is used without a test for nullptr. An empty why
// leaves only the usage line.
int usageError(Environment &env, const char *command, const QString &why) {
    const Command &c = *findCommand(command);
    if (!why.isEmpty())
        line(env.err, QString("lx742-cli %1: %2").arg(c.name, why));
    line(env.err, QString("usage: lx742-cli %1 %2").arg(c.name, c.usage).trimmed());
    return BadUsage;
}

int runPorts(const QStringList &args, Environment &env) {
    if (!args.isEmpty())
        return usageError(env, "ports", QString("takes no arguments, not %1").arg(args[0]));
    for (const PortLine &port : env.listPorts())
        line(env.out, portLineText(port));
    return Done;
}

QString portLineText(const PortLine &port) {
    QString ids;
    // Four hex digits each, padded with zeros: a vendor of 1027 and a product of 10 give
    // 0403:000a.
    if (port.hasIds)
        ids = QString("%1:%2")
                  .arg(port.vendorId, 4, 16, QChar('0'))
                  .arg(port.productId, 4, 16, QChar('0'));
    // The second tab stays when the ids are unknown, so a line still splits into the same three
    // fields.
    return port.path + '\t' + port.description + '\t' + ids;
}

int run(const QStringList &arguments, Environment &env) {
    if (arguments.isEmpty()) {
        line(env.err, kUsage);
        return BadUsage;
    }
    const QString name = arguments[0];
    // Tested before the table is searched, so a command named help could not be reached.
    if (name == "--help" || name == "-h" || name == "help") {
        listCommands(env.out);
        return Done;
    }
    const Command *command = findCommand(name);
    if (!command) {
        line(env.err, QString("unknown command %1").arg(name));
        line(env.err, kUsage);
        return BadUsage;
    }
    const QStringList rest = arguments.mid(1);
    // Looked for anywhere among the arguments and before the command runs, so "export a.rec
    // --help" opens no file. It also counts where it stands as the value of an option.
    if (rest.contains("--help") || rest.contains("-h")) {
        line(env.out,
             QString("usage: lx742-cli %1 %2").arg(command->name, command->usage).trimmed());
        line(env.out, command->help);
        return Done;
    }
    // A command may lose the port at any depth; catching it here turns that into the exit status
    // MeterOrFileError. Other exceptions pass on to the caller.
    try {
        return command->run(rest, env);
    } catch (const PortError &) {
        return failure(env, "the port was lost");
    }
}

} // namespace lx742::cli
