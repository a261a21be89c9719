/*
 * Copies a scrollbar's value into a named input axis on activation and every frame; with no
 * scrollbar on the object, feeding leaves the axis alone.
 */
#include "platform/input/scrollbar_axis.h"

#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/ui/scrollbar.h"

namespace aloft {

void ScrollbarAxis::describe(TypeBuilder<ScrollbarAxis>& type) {
  type.field("axisName", &ScrollbarAxis::axisName);
}

void ScrollbarAxis::feed() {
  if (const Scrollbar* bar = object().component<Scrollbar>())
    world().input().setAxis(axisName, bar->value());
}

void ScrollbarAxis::deactivated() {
  world().input().setAxis(axisName, 0.0f);
}

}  // namespace aloft
