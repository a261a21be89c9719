#pragma once
// Shows the aeroplane chosen in the hangar: every model of the level is hidden but the one at
// the stored selection.

#include <vector>

#include "platform/core/type_registry.h"

namespace aloft {

class AirplaneSelect : public Behaviour {
 public:
  static void describe(TypeBuilder<AirplaneSelect>& type);

  std::vector<Ref<SceneObject>> airplanes;  // in hangar order

  void initialise() override;
};

}  // namespace aloft
