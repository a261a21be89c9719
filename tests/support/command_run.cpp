/*
 * Runs a command through popen and reads its output to the end before pclose collects the status,
 * since closing early could kill a command still writing.
 */
#include "support/command_run.h"

#include <sys/wait.h>
#include <array>
#include <cstdio>

namespace aloft::test {

CommandRun runCommand(const std::string& command) {
  CommandRun run;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer{};
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
    run.output.append(buffer.data(), n);
  const int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

}  // namespace aloft::test
