/*
 * Turns the aircraft's entry into a Career win. triggerEnter claims the level's ending, picks a
 * cut scene from the stored index and starts timed routines side by side: one ends the scene,
 * others bring confetti or switch cameras. cutFalsen is the link back, starting BeforeWinFunc on
 * the manager when its wait is over.
 */
#include "missions/game_win.h"

#include "missions/game_manager_2nd.h"
#include "platform/audio/audio_source.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/store/store.h"
#include "progress/keys.h"

namespace aloft {

void GameWin::describe(TypeBuilder<GameWin>& type) {
  type.field("ConfettiPar", &GameWin::ConfettiPar);
  type.field("Player", &GameWin::Player);
  type.field("cam2", &GameWin::cam2);
  type.field("cam1", &GameWin::cam1).required();
}

void GameWin::triggerEnter(Collider& other) {
  SceneObject& aircraft = other.object();
  // The tag is tested before the ending is claimed, so another object passing through cannot use
  // up the level's single ending.
  if (!aircraft.compareTag("Player")) return;
  GameManager2nd* manager = GameManager2nd::instance.get();
  if (!manager) return;
  // A level that has already failed (the defeat banner shows) is not won as well.
  if (!manager->claimEnding()) return;
  world().time().setTimeScale(1.0);

  const int i = world().store().readInt(keys::kCurrentLvlIndex);
  if (i >= 0 && i < GameManager2nd::kGroupedLevels) {
    // Index 7 gives row 1: the cameras switch at 5 s, confetti comes at 10 s and the scene ends at
    // 13 s.
    const int row = i % 3;
    if (row < static_cast<int>(manager->Cutscene.size())) setActive(manager->Cutscene[row], true);
    if (row == 0) setActive(Player, false);
    setActive(manager->cf2, false);
    setActive(manager->coinBar, false);
    setActive(manager->Timerbar, false);
    setActive(manager->lvlbar, false);

    if (row == 0) {
      startRoutine(cutFalsen(aircraft.ref(), 0, 13.5));
      startRoutine(confetticro(11.0));
    } else if (row == 1) {
      startRoutine(cutFalsen(aircraft.ref(), 1, 13.0));
      startRoutine(confetticro(10.0));
      startRoutine(cam2True());
    } else {
      startRoutine(cutFalsen(aircraft.ref(), 2, 6.5));
    }
  }
  aircraft.setActive(false);
}

// Takes a Ref because the aircraft may be gone when the wait ends.
Routine GameWin::cutFalsen(Ref<SceneObject> aircraft, int cutscene, double wait) {
  co_await waitSeconds(wait);
  // The engine sound goes off. An aircraft without one still wins: a missing sound must not
  // cost the player the level.
  if (SceneObject* plane = aircraft.get()) {
    if (AudioSource* engine = plane->component<AudioSource>())
      engine->setEnabled(false);
    else
      world().log().writef("The aircraft \"{}\" has no engine sound to switch off", plane->name());
  }
  GameManager2nd* manager = GameManager2nd::instance.get();
  if (!manager) co_return;
  // GameWin would do nothing here, since triggerEnter already holds the ending.
  manager->startRoutine(manager->BeforeWinFunc());
  setActive(manager->cf2, false);
  if (cutscene < static_cast<int>(manager->Cutscene.size()))
    setActive(manager->Cutscene[cutscene], false);
}

Routine GameWin::confetticro(double wait) {
  co_await waitSeconds(wait);
  setActive(ConfettiPar, true);
}

Routine GameWin::cam2True() {
  co_await waitSeconds(5.0);
  // Without cam2, cam1 must stay on to keep a view of the scene.
  if (!cam2) co_return;
  setActive(cam2, true);
  setActive(cam1, false);
}

}  // namespace aloft
