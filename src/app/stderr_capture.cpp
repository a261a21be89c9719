/*
 * Swaps the stderr descriptor for a temporary file and later swaps it back, returning the file's
 * text as lines; a null scratch_ marks that nothing is held, so a second finish() returns an empty
 * list.
 */
#include "app/stderr_capture.h"

#include <unistd.h>

namespace aloft {

StderrCapture::StderrCapture() {
  std::fflush(stderr);
  scratch_ = std::tmpfile();
  if (!scratch_) return;
  saved_ = dup(STDERR_FILENO);
  if (saved_ < 0 || dup2(fileno(scratch_), STDERR_FILENO) < 0) {
    // Nothing held back: the messages go where they always went.
    if (saved_ >= 0) close(saved_);
    saved_ = -1;
    std::fclose(scratch_);
    scratch_ = nullptr;
  }
}

StderrCapture::~StderrCapture() {
  finish();
}

std::vector<std::string> StderrCapture::finish() {
  std::vector<std::string> lines;
  if (!scratch_) return lines;
  // Text still buffered must reach the scratch file before the descriptor is switched back.
  std::fflush(stderr);
  dup2(saved_, STDERR_FILENO);
  close(saved_);
  saved_ = -1;
  std::rewind(scratch_);
  std::string line;
  for (int c = std::fgetc(scratch_); c != EOF; c = std::fgetc(scratch_)) {
    if (c != '\n') {
      line += static_cast<char>(c);
      continue;
    }
    if (!line.empty()) lines.push_back(line);
    line.clear();
  }
  if (!line.empty()) lines.push_back(line);
  std::fclose(scratch_);
  scratch_ = nullptr;
  return lines;
}

}  // namespace aloft
