#pragma once
// Freezes the scene behind a notice while the network is unreachable. Every 3 s of real time it
// asks the device; it changes the time scale only when the answer changes: going offline freezes
// the game (GameSpeed keeps the scale it found), coming back thaws it. So a pause, a frozen panel
// or a 2x/3x speed set in the scene is left alone while the connection holds.

#include <optional>

#include "platform/core/type_registry.h"

namespace aloft {

class InternetChecker : public Behaviour {
 public:
  static void describe(TypeBuilder<InternetChecker>& type);

  static constexpr double kCheckInterval = 3.0;  // real seconds

  Ref<SceneObject> internetPanel;  // the notice shown while there is no connection

  void initialise() override;
  void CheckInternet();

 private:
  Routine checkForever();
  bool offline_ = false;
};

}  // namespace aloft
