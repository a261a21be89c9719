#pragma once
// What every mode manager (Career, Survival, Rescue) offers the triggers, the level timer, the
// tutorial hint and the autopilot, and the rules that hold in every mode:
//
// - One ending per level. The first win or fail claims the level's ending; every later `GameWin`
//   or `GameFail` does nothing (a second bomb within the explosion's 2 s, a bomb after the finish,
//   the finish reached while the defeat banner shows).
// - The double-coins grant is paid once per win, and only after the win has counted the level's
//   coins: a rewarded advert that reports its reward twice pays once.
//
// A scene holds one mode manager; `runningMode(world)` (running_mode.h) finds it.

#include <string_view>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/scene_object.h"
#include "platform/ui/text.h"

namespace aloft {

class ModeManager {
 public:
  // The parts of the mode's screens a player acts on, for the autopilot.
  struct Screens {
    std::string_view levelIndexKey;                         // "currentlvlindex", ...
    const std::vector<Ref<SceneObject>>* levels = nullptr;  // one layout per level index
    Ref<SceneObject> objectivePanel;
    Ref<SceneObject> startEngine;
    Ref<SceneObject> flightControls;
    Ref<SceneObject> winPanel;
    Ref<SceneObject> failPanel;
    Ref<Text> winCoins;  // the coins the win panel shows
  };

  virtual ~ModeManager() = default;

  virtual void GameFail() = 0;
  virtual Screens screens() const = 0;
  // Starts the balloon praise (pop sound and a praise image); a mode without one ignores it.
  virtual void startPraise() {}
  // The tutorial pointer hint, if the mode has one.
  virtual SceneObject* pointingHint() const { return nullptr; }
  // The win panel's time text, if the mode has the level timer rewrite it on every tick.
  virtual Text* timerWinTimeText() const { return nullptr; }
  // The level's countdown has run out. Career and Survival levels go on; Rescue fails.
  virtual void countdownRanOut() {}

  // True for the first win or fail of the level, false for every later one.
  bool claimEnding();
  bool levelEnded() const { return ended_; }
  // The win has counted the level's coins; the double-coins grant may now be paid, once.
  void markWon() { won_ = true; }
  // True once per win, for the grant that pays; false before the win and after the first.
  bool claimDoubleCoins();

 private:
  bool ended_ = false;
  bool won_ = false;
  bool doubleCoinsPaid_ = false;
};

}  // namespace aloft
