#pragma once
// The signals that ask the game to stop (SIGTERM, SIGINT, SIGHUP: a shutdown, Ctrl+C, a closed
// terminal) end it the way the window's close button does: the frame loop sees the request at the
// next frame, the progress store saves everything, the log says so in one line, and the program
// exits with status 0. A shutdown is not a crash.

namespace aloft {

// Replaces the default action of the three signals (and the window library's own handlers).
void catchStopSignals();

// The signal caught so far, 0 for none.
int stopSignal();

// "SIGTERM", "SIGINT" or "SIGHUP".
const char* stopSignalName(int signal);

}  // namespace aloft
