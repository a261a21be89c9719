#pragma once
// Writes the name of the aircraft on show in a hangar carousel (the main menu's Hangar)
// into a text, every frame, so stepping, buying and unlocking never leave a stale name.

#include <string>
#include <vector>

#include "platform/core/type_registry.h"
#include "platform/ui/text.h"

namespace aloft {

class HangarCaption : public Behaviour {
 public:
  static void describe(TypeBuilder<HangarCaption>& type);

  std::vector<std::string> names;  // in hangar order
  bool helicopters = false;        // follow the helicopter carousel instead of the aeroplanes
  Ref<Text> caption;

  void frame() override;
};

}  // namespace aloft
