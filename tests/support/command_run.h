#pragma once
// Runs a shell command line and collects what it prints, for tests of the program as a whole.

#include <string>

namespace aloft::test {

struct CommandRun {
  int status = -1;     // exit status; -1 when the command could not run or was killed
  std::string output;  // stdout and stderr together
};

// `command` runs through the shell with stderr joined to stdout.
CommandRun runCommand(const std::string& command);

}  // namespace aloft::test
