#pragma once
// A level grid's kept runs. A tile whose level has a kept run wears a small replay mark, and
// pressing it opens the level's card instead of starting the level at once: the best time, PLAY,
// and WATCH LAST / WATCH BEST (the best greyed until the level is won). A level never flown starts
// at once, as before. Watching asks the program to play the run (run_watching.h) and to come back
// to this grid at its end, where the menu opens it again (returnIfAsked).

#include <functional>
#include <string>
#include <vector>

#include "menus/run_watching.h"
#include "platform/core/type_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace aloft {

class LevelRuns : public Behaviour {
 public:
  static void describe(TypeBuilder<LevelRuns>& type);

  std::string scene;                    // the mode's scene, whose runs the grid shows ("1st Mode")
  std::vector<Ref<SceneObject>> marks;  // mark i shows while level i has a kept run
  Ref<SceneObject> card;                // the level's card, over the grid
  Ref<Text> cardTitle;                  // "LEVEL 3"
  Ref<Text> cardBest;                   // the best time, or that no win is kept
  Ref<Button> watchLast;
  Ref<Button> watchBest;
  Ref<Button> modeCard;  // the home screen's card that leads to this grid

  // The menu's way to start level `index` of this grid's mode.
  std::function<void(int index)> play;

  // A tile was pressed: true when its level has kept runs, and its card opened instead.
  bool offer(int level);
  // The menu's start: after a run watched from this grid, the grid opens again (and its mode, as
  // its card on the home screen opens it).
  void returnIfAsked();

  void Play();
  void WatchLast();
  void WatchBest();
  void Close();

  void activated() override;

 private:
  void showMarks();
  void watch(RunWatching::Which which);
  RunWatching::Kept kept(int level) const;

  int shown_ = -1;  // the level on the card
};

}  // namespace aloft
