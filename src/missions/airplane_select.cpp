/*
 * At initialisation switches off the listed models, then switches on the one at the stored index,
 * so a single model flies.
 */
#include "missions/airplane_select.h"

#include "platform/core/world.h"
#include "platform/store/store.h"
#include "progress/keys.h"

namespace aloft {

void AirplaneSelect::describe(TypeBuilder<AirplaneSelect>& type) {
  type.field("airplanes", &AirplaneSelect::airplanes).minimum(1);
}

void AirplaneSelect::initialise() {
  for (const Ref<SceneObject>& model : airplanes)
    if (SceneObject* m = model.get()) m->setActive(false);
  const int selected = world().store().readInt(keys::kSelectedAirPlane);
  // With 4 models, 0 to 3 pass this check, while -1 or 4 is logged and entry 0 flies; that
  // fallback indexes the list and so relies on the minimum of 1 set in describe().
  if (selected < 0 || selected >= static_cast<int>(airplanes.size())) {
    // A selection filled from outside the game: fly the first model rather than none.
    world().log().writef("Selected aeroplane {} is not in this level; flying aeroplane 0",
                         selected);
    if (SceneObject* first = airplanes[0].get()) first->setActive(true);
    return;
  }
  if (SceneObject* m = airplanes[selected].get()) m->setActive(true);
}

}  // namespace aloft
