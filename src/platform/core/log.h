#pragma once
// The diagnostic log. Every line the game writes goes through here, so tests can capture the
// exact text and the program can send it to stderr and to a file at once.

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace aloft {

class Log {
 public:
  using Sink = std::function<void(std::string_view line)>;

  void write(std::string_view line);

  template <class... Args>
  void writef(fmt::format_string<Args...> format, Args&&... args) {
    write(fmt::format(format, std::forward<Args>(args)...));
  }

  void addSink(Sink sink);
  void clearSinks();

  // Keeps every line in memory from now on; tests read them back.
  void capture(bool on);
  const std::vector<std::string>& captured() const { return captured_; }
  void clearCaptured() { captured_.clear(); }
  bool contains(std::string_view line) const;

 private:
  std::vector<Sink> sinks_;
  std::vector<std::string> captured_;
  bool capturing_ = false;
};

// A sink that appends each line to a file, flushing after each line so a crash loses nothing.
// Returns an empty function when the file cannot be opened.
Log::Sink fileSink(const std::string& path);
Log::Sink stderrSink();

}  // namespace aloft
