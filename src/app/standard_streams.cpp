#include "app/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/core/output_lines.h"

namespace aloft {

namespace {

bool outputWasClosed = false;  // the process's own fact, set once at start-up

bool isClosed(int fd) {
  return ::fcntl(fd, F_GETFD) == -1 && errno == EBADF;
}

}  // namespace

void protectStandardStreams() {
  outputWasClosed = isClosed(STDOUT_FILENO);
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
    if (isClosed(fd)) {
      // open() takes the lowest free number, which is this one.
      if (::open("/dev/null", O_RDWR | O_CLOEXEC) != fd) break;
    }
  // A reader that closes the pipe gets an error on the next write, not the end of the game.
  std::signal(SIGPIPE, SIG_IGN);
}

std::string finishStandardOutput() {
  std::string problem = OutputLines::standardOutput().finish();
  if (outputWasClosed) problem = "it is closed";
  return problem;
}

}  // namespace aloft
