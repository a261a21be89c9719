/*
 * At initialisation hides the listed models and shows the chosen one. The stored selection passes
 * through selectedIndex(), so initialise() and callers of selected() agree on the model.
 */
#include "missions/helicopter_select.h"

#include "platform/core/world.h"
#include "platform/store/store.h"
#include "progress/keys.h"

namespace aloft {

void HelicopterSelect::describe(TypeBuilder<HelicopterSelect>& type) {
  type.field("helicopters", &HelicopterSelect::helicopters).minimum(1);
}

// With 3 models, a stored 2 gives 2, while 3 or -1 gives 0. The store itself is not corrected.
int HelicopterSelect::selectedIndex() const {
  const int selected = world().store().readInt(keys::kSelectedHelicopter);
  return selected >= 0 && selected < static_cast<int>(helicopters.size()) ? selected : 0;
}

SceneObject* HelicopterSelect::selected() const {
  // Indexing relies on the minimum of one model set in describe().
  return helicopters[selectedIndex()].get();
}

void HelicopterSelect::initialise() {
  for (const Ref<SceneObject>& model : helicopters)
    if (SceneObject* m = model.get()) m->setActive(false);
  const int stored = world().store().readInt(keys::kSelectedHelicopter);
  // The two differ just when the stored value is out of range, so this detects the fallback.
  if (stored != selectedIndex())
    // A selection filled from outside the game: fly the first model rather than none.
    world().log().writef("Selected helicopter {} is not in this level; flying helicopter 0",
                         stored);
  if (SceneObject* m = selected()) m->setActive(true);
}

}  // namespace aloft
