#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace aloft {

void Log::write(std::string_view line) {
  if (capturing_) captured_.emplace_back(line);
  for (const Sink& sink : sinks_)
    sink(line);
}

void Log::addSink(Sink sink) {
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

Log::Sink fileSink(const std::string& path) {
  std::shared_ptr<std::FILE> file(std::fopen(path.c_str(), "a"), [](std::FILE* f) {
    if (f) std::fclose(f);
  });
  if (!file) return {};
  return [file](std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), file.get());
    std::fputc('\n', file.get());
    std::fflush(file.get());
  };
}

Log::Sink stderrSink() {
  return [](std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  };
}

}  // namespace aloft
