/*
 * Keeps the number of the latest stop signal in one flag, which stopSignal() reads; nothing here
 * sets it back to 0.
 */
#include "app/stop_signals.h"

#include <csignal>
#include <initializer_list>

namespace aloft {

namespace {

volatile std::sig_atomic_t caught = 0;  // the process's own: a handler may touch nothing else

extern "C" void noteStopSignal(int signal) {
  caught = signal;
}

}  // namespace

void catchStopSignals() {
  // The empty braces leave sa_flags at 0, without SA_RESTART, so a blocking call the signal
  // interrupts can fail with EINTR.
  struct sigaction action {};
  action.sa_handler = noteStopSignal;
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGTERM, SIGINT, SIGHUP})
    sigaction(signal, &action, nullptr);
}

int stopSignal() {
  return caught;
}

const char* stopSignalName(int signal) {
  switch (signal) {
    case SIGTERM:
      return "SIGTERM";
    case SIGINT:
      return "SIGINT";
    case SIGHUP:
      return "SIGHUP";
    default:
      return "a signal";
  }
}

}  // namespace aloft
