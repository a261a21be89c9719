/*
 * Passes lines from callers to a writer thread through one string guarded by a mutex. run() takes
 * the whole string at once and writes it with the lock released, so a slow reader holds up the
 * thread and not the callers of write(). finish() sets the flags, wakes the thread and joins it.
 */
#include "platform/core/output_lines.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/core/threads.h"

namespace aloft {

namespace {

// Writes all of `bytes` to `fd`; "" or the problem.
std::string writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    // Interrupted by a signal before anything was written, so the same bytes are tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::error_code(errno, std::generic_category()).message();
    // A pipe may accept only part of the bytes; the loop goes on with the rest.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

}  // namespace

OutputLines::OutputLines(int fd) : fd_(fd) {
  // Without threads each line is written at once, on the caller, as after finish().
  if constexpr (kHasThreads)
    thread_ = std::thread([this] { run(); });
  else
    finished_ = true;
}

OutputLines::~OutputLines() {
  finish();
}

OutputLines& OutputLines::standardOutput() {
  static OutputLines lines(STDOUT_FILENO);
  return lines;
}

bool OutputLines::write(std::string_view line) {
  std::unique_lock lock(mutex_);
  if (finished_) {
    lock.unlock();
    std::string text(line);
    text += '\n';
    const std::string problem = writeAll(fd_, text);
    lock.lock();
    if (!problem.empty() && error_.empty()) error_ = problem;
    return problem.empty();
  }
  // The extra 1 is the newline. A batch that run() is already writing is not counted, so memory
  // can hold that much on top of kRoom.
  if (queued_.size() + line.size() + 1 > kRoom) {
    ++dropped_;
    return false;
  }
  queued_ += line;
  queued_ += '\n';
  lock.unlock();
  wake_.notify_one();
  return true;
}

std::size_t OutputLines::dropped() const {
  std::lock_guard lock(mutex_);
  return dropped_;
}

std::string OutputLines::finish() {
  {
    std::lock_guard lock(mutex_);
    if (!finished_) {
      stop_ = true;
      finished_ = true;
    }
  }
  wake_.notify_one();
  // Joined without the lock, which run() needs to take the last batch and to record an error. A
  // second call finds nothing to join and just reports again.
  if (thread_.joinable()) thread_.join();
  std::lock_guard lock(mutex_);
  std::string problem = error_;
  if (dropped_ > 0) {
    if (!problem.empty()) problem += "; ";
    problem += std::to_string(dropped_) + " line(s) were dropped while it was not being read";
  }
  return problem;
}

void OutputLines::run() {
  std::string batch;
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queued_.empty(); });
    // Leaves only once the queue is empty, so lines queued before the stop are still written.
    if (queued_.empty() && stop_) return;
    batch.swap(queued_);
    queued_.clear();
    lock.unlock();
    const std::string problem = writeAll(fd_, batch);
    batch.clear();
    lock.lock();
    if (!problem.empty() && error_.empty()) error_ = problem;
  }
}

}  // namespace aloft
