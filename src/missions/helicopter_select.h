#pragma once
// Shows the helicopter chosen in the hangar: every model of the level is hidden but the one at
// the stored selection.

#include <vector>

#include "platform/core/type_registry.h"

namespace aloft {

class HelicopterSelect : public Behaviour {
 public:
  static void describe(TypeBuilder<HelicopterSelect>& type);

  std::vector<Ref<SceneObject>> helicopters;  // in hangar order

  // The model shown: the stored selection, or entry 0 when the selection is not in the list.
  SceneObject* selected() const;

  void initialise() override;

 private:
  int selectedIndex() const;
};

}  // namespace aloft
