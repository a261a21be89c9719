#pragma once
// A level grid's kept runs. A tile whose level has a kept run wears a small replay mark, and
// pressing it opens the level's list of runs (runs_panel.h) with PLAY, instead of starting the
// level at once. A level never flown starts at once, as before. A run watched from the list comes
// back to this grid at its end, where the menu opens it again (returnIfAsked).

#include <functional>
#include <string>
#include <vector>

#include "menus/run_watching.h"
#include "menus/runs_panel.h"
#include "platform/core/type_registry.h"
#include "platform/ui/button.h"

namespace aloft {

class LevelRuns : public Behaviour {
 public:
  static void describe(TypeBuilder<LevelRuns>& type);

  std::string scene;                    // the mode's scene, whose runs the grid shows ("1st Mode")
  std::vector<Ref<SceneObject>> marks;  // mark i shows while level i has a kept run
  Ref<RunsPanel> card;                  // the level's list of runs, over the grid
  Ref<Button> modeCard;                 // the home screen's card that leads to this grid

  // The menu's way to start level `index` of this grid's mode.
  std::function<void(int index)> play;

  // A tile was pressed: true when its level has kept runs, and its list opened instead.
  bool offer(int level);
  // The menu's start: after a run watched from this grid, the grid opens again (and its mode, as
  // its card on the home screen opens it).
  void returnIfAsked();

  void activated() override;

 private:
  void showMarks();
  RunWatching::Kept kept(int level) const;
};

}  // namespace aloft
