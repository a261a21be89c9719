#include "platform/analytics/event_log.h"

#include <nlohmann/json.hpp>

#include "platform/core/time.h"

namespace aloft {

EventLog::EventLog(const std::filesystem::path& file, bool toStdout, const Time& clock)
    : toStdout_(toStdout), clock_(&clock) {
  if (!file.empty()) file_.reset(std::fopen(file.c_str(), "a"));
}

std::string EventLog::line(std::string_view name, const std::vector<EventParameter>& parameters,
                           double gameTime) {
  nlohmann::ordered_json event;
  event["event"] = name;
  if (!parameters.empty()) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const EventParameter& p : parameters)
      std::visit([&](const auto& value) { params[p.name] = value; }, p.value);
    event["params"] = std::move(params);
  }
  event["time"] = gameTime;
  // Names and texts come from outside data; never let a bad byte end the game.
  return event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void EventLog::record(std::string_view name, const std::vector<EventParameter>& parameters) {
  const std::string text = line(name, parameters, clock_->time()) + "\n";
  if (file_) {
    std::fwrite(text.data(), 1, text.size(), file_.get());
    std::fflush(file_.get());
  }
  if (toStdout_) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  }
}

}  // namespace aloft
