/*
 * Sends each line to the registered sinks and, while capturing, keeps a copy in memory. write does
 * both; the file and stderr sinks are closures that format the line through stampedLine before
 * writing it.
 */
#include "platform/core/log.h"

#include <fmt/chrono.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <memory>

namespace aloft {

namespace {

// Indexed by the LogLevel value, so the order must match the enum.
constexpr std::array<std::string_view, 4> kLevelNames = {"debug", "info", "warning", "error"};

void writeStamped(std::FILE* file, LogLevel level, std::string_view line) {
  const std::string text = stampedLine(level, line);
  std::fwrite(text.data(), 1, text.size(), file);
  std::fputc('\n', file);
}

}  // namespace

std::string_view logLevelName(LogLevel level) {
  return kLevelNames[static_cast<std::size_t>(level)];
}

std::optional<LogLevel> logLevelNamed(std::string_view name) {
  for (std::size_t i = 0; i < kLevelNames.size(); ++i)
    if (kLevelNames[i] == name) return static_cast<LogLevel>(i);
  return std::nullopt;
}

void Log::write(std::string_view line, LogLevel level) {
  // Captured before the threshold test, so lines too low for the sinks are still kept.
  if (capturing_) captured_.emplace_back(line);
  if (level < threshold_) return;
  for (const Sink& sink : sinks_)
    sink(level, line);
}

void Log::addSink(Sink sink) {
  // An empty sink is dropped, since calling it would throw; the result of a failed fileSink can be
  // passed straight in.
  if (sink) sinks_.push_back(std::move(sink));
}

void Log::clearSinks() {
  sinks_.clear();
}

void Log::capture(bool on) {
  capturing_ = on;
}

bool Log::contains(std::string_view line) const {
  return std::find(captured_.begin(), captured_.end(), line) != captured_.end();
}

std::string stampedLine(LogLevel level, std::string_view line) {
  using namespace std::chrono;
  const auto now = floor<milliseconds>(system_clock::now());
  const auto seconds = floor<std::chrono::seconds>(now);
  // Padded to the longest level name, so the messages line up in a file.
  return fmt::format("{:%Y-%m-%dT%H:%M:%S}.{:03}Z {:<7} {}", seconds, (now - seconds).count(),
                     logLevelName(level), line);
}

Log::Sink fileSink(const std::string& path) {
  // A shared_ptr runs its deleter even for a null pointer, hence the test. The copies of the
  // returned sink share the file, which closes with the last one.
  std::shared_ptr<std::FILE> file(std::fopen(path.c_str(), "a"), [](std::FILE* f) {
    if (f) std::fclose(f);
  });
  if (!file) return {};
  return [file](LogLevel level, std::string_view line) {
    writeStamped(file.get(), level, line);
    std::fflush(file.get());
  };
}

Log::Sink stderrSink() {
  return [](LogLevel level, std::string_view line) { writeStamped(stderr, level, line); };
}

}  // namespace aloft
