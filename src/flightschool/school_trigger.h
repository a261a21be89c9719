#pragma once
// What the flight-school volumes share: the tags they test, the manager they report to (which
// may be missing: then a volume does nothing), the hints they switch, and their sound.

#include <string_view>

#include "flightschool/flight_school_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/live_behaviours.h"
#include "platform/physics/collider.h"

namespace aloft::flight_school {

inline constexpr std::string_view kPlayerTag = "Playertest";
inline constexpr std::string_view kHazardTag = "enemy";

inline bool isPlayer(const Collider& other) {
  return other.object().compareTag(kPlayerTag);
}

// Shows or hides one of the manager's hints, when there is a manager.
inline void showHint(World& world, Ref<SceneObject> FlightSchoolManager::*hint, bool shown) {
  if (FlightSchoolManager* manager = live<FlightSchoolManager>(world))
    setActive(manager->*hint, shown);
}

inline void playSound(const Ref<AudioSource>& source, const ClipName& clip) {
  if (AudioSource* s = source.get()) {
    s->clip = clip;
    s->Play();
  }
}

// Stay reports come per pair of colliders, every physics step; a volume's clock should advance
// once a step for the player's aircraft however many colliders it has.
class OncePerStep {
 public:
  void newStep() { counted_ = false; }
  bool take() {
    if (counted_) return false;
    counted_ = true;
    return true;
  }

 private:
  bool counted_ = false;
};

}  // namespace aloft::flight_school
