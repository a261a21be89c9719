#pragma once
// Holds back what libraries write straight to stderr while they start: without a sound card the
// sound library prints a page of errors, which the program turns into one line of its own log.
// From construction to finish() (or destruction) stderr goes to a scratch file.

#include <cstdio>
#include <string>
#include <vector>

namespace aloft {

class StderrCapture {
 public:
  StderrCapture();
  ~StderrCapture();
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  // Gives stderr back; returns the non-empty lines written meanwhile (none once finished).
  std::vector<std::string> finish();

 private:
  int saved_ = -1;                // the real stderr, while held back
  std::FILE* scratch_ = nullptr;  // what was written meanwhile
};

}  // namespace aloft
