#pragma once

class QSettings;

namespace lx742 {

class MeterSession;
class ProgramState;

// The settings kept between runs, as the program uses them: read at start
// into the program state and the session (the port and model last connected,
// the real-time rate), written back from them at the end. Without a store the
// defaults stand and nothing is written.
void readSettings(QSettings *store, ProgramState &program, MeterSession &session);
// False when the store could not be written.
bool writeSettings(QSettings *store, ProgramState &program, MeterSession &session);

} // namespace lx742
