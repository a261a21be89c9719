#pragma once
// Turns the one lesson scene into the chosen lesson at initialisation: one of the two aircraft
// set-ups (aircraft and camera), the lesson time, the lesson's object group alone, its card on
// the instruction panel and its goal line. While the fail panel shows it holds the throttle
// scrollbar at zero and cuts it off from the controls.

#include <array>
#include <vector>

#include "flightschool/flight_school_manager.h"
#include "platform/core/type_registry.h"
#include "platform/input/scrollbar_axis.h"

namespace aloft {

class LevelObjects : public Behaviour {
 public:
  static void describe(TypeBuilder<LevelObjects>& type);

  struct Lesson {
    int setup;      // aircraft set-up 1 or 2
    float seconds;  // lesson time
  };
  // Lessons 1 to 20 in order.
  static const std::array<Lesson, 20>& lessons();

  Ref<ScrollbarAxis> scroll;  // the throttle scrollbar
  Ref<FlightSchoolManager> gm;
  // Optional: the instruction panel's card of each lesson, 1 to 20; the lesson's own is shown.
  std::vector<Ref<SceneObject>> briefings;
  // Optional: the goal line of each lesson, 1 to 20, shown as play begins; the lesson's own shows.
  std::vector<Ref<SceneObject>> goals;

  void initialise() override;
  void frame() override;
};

}  // namespace aloft
