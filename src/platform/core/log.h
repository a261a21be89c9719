#pragma once
// The diagnostic log. Every line the game writes goes through here, so tests can capture the
// exact text and the program can send it to stderr and to a file at once. Each line has a level;
// the sinks see only lines at or above the log's threshold, and the file and stderr sinks put the
// UTC time and the level in front of each one.

#include <fmt/format.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace aloft {

enum class LogLevel { Debug, Info, Warning, Error };

std::string_view logLevelName(LogLevel level);  // "debug", "info", "warning", "error"
std::optional<LogLevel> logLevelNamed(std::string_view name);

class Log {
 public:
  using Sink = std::function<void(LogLevel level, std::string_view line)>;

  void write(std::string_view line, LogLevel level = LogLevel::Info);

  template <class... Args>
  void writef(fmt::format_string<Args...> format, Args&&... args) {
    write(fmt::format(format, std::forward<Args>(args)...), LogLevel::Info);
  }
  template <class... Args>
  void debugf(fmt::format_string<Args...> format, Args&&... args) {
    if (threshold_ <= LogLevel::Debug || capturing_)
      write(fmt::format(format, std::forward<Args>(args)...), LogLevel::Debug);
  }
  template <class... Args>
  void warnf(fmt::format_string<Args...> format, Args&&... args) {
    write(fmt::format(format, std::forward<Args>(args)...), LogLevel::Warning);
  }
  template <class... Args>
  void errorf(fmt::format_string<Args...> format, Args&&... args) {
    write(fmt::format(format, std::forward<Args>(args)...), LogLevel::Error);
  }

  void addSink(Sink sink);
  void clearSinks();
  // Lines below this level reach no sink (default: info). Captured lines are kept whatever it is.
  void setThreshold(LogLevel level) { threshold_ = level; }
  LogLevel threshold() const { return threshold_; }

  // Keeps every line in memory from now on, without its time or level; tests read them back.
  void capture(bool on);
  const std::vector<std::string>& captured() const { return captured_; }
  void clearCaptured() { captured_.clear(); }
  bool contains(std::string_view line) const;

 private:
  std::vector<Sink> sinks_;
  std::vector<std::string> captured_;
  bool capturing_ = false;
  LogLevel threshold_ = LogLevel::Info;
};

// "2026-12-23T21:42:06.123Z warning Scene ..." for a line written now.
std::string stampedLine(LogLevel level, std::string_view line);

// A sink that appends each stamped line to a file, flushing after each line so a crash loses
// nothing. Returns an empty function when the file cannot be opened.
Log::Sink fileSink(const std::string& path);
Log::Sink stderrSink();

}  // namespace aloft
