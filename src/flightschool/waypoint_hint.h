#pragma once
// A waypoint: the waypoint hint shows as anything enters and goes once the player has flown
// through.

#include "flightschool/school_trigger.h"
#include "platform/core/type_registry.h"

namespace aloft {

class WaypointHint : public Behaviour {
 public:
  void triggerEnter(Collider& other) override;
  void triggerLeave(Collider& other) override;
};

}  // namespace aloft
