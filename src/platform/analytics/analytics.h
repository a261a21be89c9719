#pragma once
// The analytics service: a dependency check, and events logged by name, with or without an ordered
// list of typed parameters. Logging is fire-and-forget; events logged before the check completes
// are handled like any other. The check's continuation runs on the main thread at the end of the
// frame, like every notification of a platform service.
//
// Backends: EventLog (JSON lines in the data folder, optionally on stdout) and AnalyticsRecorder
// (the default; tests read the events back).

#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/service.h"

namespace aloft {

using EventValue = std::variant<std::string, double>;

struct EventParameter {
  std::string name;
  EventValue value;
  bool operator==(const EventParameter&) const = default;
};

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableUpdaterequired,
  UnavailableOther,
};
std::string_view dependencyStatusName(DependencyStatus status);

class Analytics : public Service {
 public:
  using CheckDone = std::function<void(DependencyStatus)>;

  // Starts the check of the service's dependencies; `done` gets the status at the end of the frame.
  void checkDependencies(CheckDone done);
  // What the check reports; Available unless a test or a setting says otherwise.
  void setDependencyStatus(DependencyStatus status) { status_ = status; }
  // Obtaining the default application instance initialises the service for the rest of the run.
  void obtainDefaultApp() { appObtained_ = true; }
  bool appObtained() const { return appObtained_; }

  void logEvent(std::string_view name) { record(name, {}); }
  void logEvent(std::string_view name, const std::vector<EventParameter>& parameters) {
    record(name, parameters);
  }

  void endOfFrame(World& world) final;

 protected:
  virtual void record(std::string_view name, const std::vector<EventParameter>& parameters) = 0;

 private:
  std::vector<CheckDone> pendingChecks_;
  DependencyStatus status_ = DependencyStatus::Available;
  bool appObtained_ = false;
};

}  // namespace aloft
