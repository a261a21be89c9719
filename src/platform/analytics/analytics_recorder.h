#pragma once
// The analytics backend for tests: keeps every event in memory, in order.

#include <string>
#include <vector>

#include "platform/analytics/analytics.h"

namespace aloft {

struct RecordedEvent {
  std::string name;
  std::vector<EventParameter> parameters;
};

class AnalyticsRecorder : public Analytics {
 public:
  std::vector<RecordedEvent> events;
  std::vector<std::string> names() const;
  std::size_t count(std::string_view name) const;

 protected:
  void record(std::string_view name, const std::vector<EventParameter>& parameters) override;
};

}  // namespace aloft
