#pragma once
// Feeds a virtual axis from the UI scrollbar on the same object (the throttle scrollbar): every
// frame the axis reads the scrollbar's value, 0 to 1. Disabled or deactivated, it stops feeding
// and puts its axis back to 0, so a control that is gone drives nothing.

#include <string>

#include "platform/core/type_registry.h"

namespace aloft {

class ScrollbarAxis : public Behaviour {
 public:
  static void describe(TypeBuilder<ScrollbarAxis>& type);

  std::string axisName = "Vertical";

  void activated() override { feed(); }
  void frame() override { feed(); }
  void deactivated() override;

 private:
  void feed();
};

}  // namespace aloft
