#pragma once
// Checks at start-up that the analytics service's dependencies are present. When they are, it
// obtains the service's default application instance; when not, it logs an error line and the game
// goes on (events are still handed to the service).

#include "platform/core/type_registry.h"

namespace aloft {

class AnalyticsInit : public Behaviour {
 public:
  void initialise() override;
};

}  // namespace aloft
