/*
 * Appends each logged event to a public list that tests read directly or through a name list and
 * an exact-name count.
 */
#include "platform/analytics/analytics_recorder.h"

#include <algorithm>

namespace aloft {

std::vector<std::string> AnalyticsRecorder::names() const {
  std::vector<std::string> out;
  for (const RecordedEvent& e : events)
    out.push_back(e.name);
  return out;
}

std::size_t AnalyticsRecorder::count(std::string_view name) const {
  return static_cast<std::size_t>(std::count_if(
      events.begin(), events.end(), [name](const RecordedEvent& e) { return e.name == name; }));
}

void AnalyticsRecorder::record(std::string_view name,
                               const std::vector<EventParameter>& parameters) {
  // Name and parameters are copied, so the record outlives the caller's arguments.
  events.push_back({std::string(name), parameters});
}

}  // namespace aloft
