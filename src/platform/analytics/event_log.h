#pragma once
// The analytics backend of the program: one JSON line per event, appended to a file in the data
// folder and flushed at once, and written to stdout as well when asked (--events):
//   {"event":"ad_impression","params":{"ad_platform":"...","value":0.002},"time":12.5}
// "params" appears only when the event has any, in the order given; "time" is the game clock.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/analytics/analytics.h"

namespace aloft {

class Time;

class EventLog : public Analytics {
 public:
  // An empty `file` writes no file. `clock` must outlive the log (the world's time does).
  EventLog(const std::filesystem::path& file, bool toStdout, const Time& clock);

  // False when the file was asked for and cannot be written.
  bool fileOpen() const { return file_ != nullptr; }

  // The line written for an event (without the newline).
  static std::string line(std::string_view name, const std::vector<EventParameter>& parameters,
                          double gameTime);
  // The same, written into `out` (cleared first), whose storage is kept from event to event.
  static void writeLine(std::string& out, std::string_view name,
                        const std::vector<EventParameter>& parameters, double gameTime);

 protected:
  void record(std::string_view name, const std::vector<EventParameter>& parameters) override;

 private:
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_{nullptr, &std::fclose};
  bool toStdout_;
  const Time* clock_;
  std::string line_;  // the last line written; its storage serves the next
};

}  // namespace aloft
