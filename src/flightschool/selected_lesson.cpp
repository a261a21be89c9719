/*
 * Finds the lesson choice among the given world's services.
 */
#include "flightschool/selected_lesson.h"

#include "platform/core/world.h"

namespace aloft {

SelectedLesson& SelectedLesson::of(World& world) {
  return world.service<SelectedLesson>();
}

}  // namespace aloft
