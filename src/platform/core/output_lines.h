#pragma once
// Lines for the program's standard output (events, state hashes, dumps), written by a thread of
// their own: a reader that stops reading (a pipe nobody drains) never holds up a frame. While the
// reader is behind, lines wait in memory up to kRoom bytes; past that a line is dropped and
// counted. finish() writes out what waits (as any program would, it waits for the reader then) and
// says what went wrong: lines dropped, or a write that failed (a full disk, a closed pipe).

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace aloft {

class OutputLines {
 public:
  static constexpr std::size_t kRoom = 4 << 20;

  explicit OutputLines(int fd);
  ~OutputLines();
  OutputLines(const OutputLines&) = delete;
  OutputLines& operator=(const OutputLines&) = delete;

  // The process's standard output.
  static OutputLines& standardOutput();

  // Queues `line` and a newline; false when it was dropped (no room while the reader is behind).
  bool write(std::string_view line);
  // Writes out every queued line, then stops the thread. "" when every line written so far
  // reached the reader, else what went wrong. Later writes are written at once, on the caller.
  std::string finish();
  // Lines dropped so far.
  std::size_t dropped() const;

 private:
  void run();

  int fd_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::string queued_;  // lines not yet handed to the thread
  bool stop_ = false;
  bool finished_ = false;
  std::size_t dropped_ = 0;
  std::string error_;  // the first failed write
  std::thread thread_;
};

}  // namespace aloft
