/*
 * Ends a Career level when the player's aircraft enters the volume. The trigger first claims the
 * ending from the live CareerManager, then shows the cut scene for the stored level index and
 * hides the flight screen. Separate timed routines follow: one reports the win and clears the cut
 * scene, the others add confetti and the camera switch.
 */
#include "missions/career_finish.h"

#include "missions/career_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_speed.h"
#include "platform/core/live_behaviours.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/store/store.h"
#include "progress/keys.h"

namespace aloft {

void CareerFinish::describe(TypeBuilder<CareerFinish>& type) {
  type.field("ConfettiPar", &CareerFinish::ConfettiPar);
  type.field("Player", &CareerFinish::Player);
  type.field("cam2", &CareerFinish::cam2);
  type.field("cam1", &CareerFinish::cam1).required();
}

void CareerFinish::triggerEnter(Collider& other) {
  SceneObject& aircraft = other.object();
  if (!aircraft.compareTag("Player")) return;
  CareerManager* manager = live<CareerManager>(world());
  if (!manager) return;
  // A level that has already failed (the defeat banner shows) is not won as well.
  if (!manager->claimEnding()) return;
  GameSpeed::of(world()).normal();

  const int i = world().store().readInt(keys::kCurrentLvlIndex);
  if (i >= 0 && i < CareerManager::kGroupedLevels) {
    // The remainder picks the cut scene: index 7 gives 7 % 3 = 1, so cut scene 1 with the camera
    // switch at 5 s, confetti at 10 s and the win at 13 s.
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

// Takes the aircraft as a Ref because the wait outlasts the trigger call; the object is looked up
// again afterwards and may be gone by then.
Routine CareerFinish::cutFalsen(Ref<SceneObject> aircraft, int cutscene, double wait) {
  co_await waitSecondsOrSkip(wait);
  // The engine sound goes off. An aircraft without one still wins: a missing sound must not
  // cost the player the level.
  if (SceneObject* plane = aircraft.get()) {
    if (AudioSource* engine = plane->component<AudioSource>())
      engine->setEnabled(false);
    else
      world().log().writef("The aircraft \"{}\" has no engine sound to switch off", plane->name());
  }
  // Looked up afresh after the wait, since the manager found by the trigger may no longer be live.
  CareerManager* manager = live<CareerManager>(world());
  if (!manager) co_return;
  // The ending was already claimed in triggerEnter(), so this carries on from that claim rather
  // than making a new one.
  manager->winClaimed();
  setActive(manager->cf2, false);
  if (cutscene < static_cast<int>(manager->Cutscene.size()))
    setActive(manager->Cutscene[cutscene], false);
}

Routine CareerFinish::confetticro(double wait) {
  co_await waitSecondsOrSkip(wait);
  setActive(ConfettiPar, true);
}

Routine CareerFinish::cam2True() {
  co_await waitSecondsOrSkip(5.0);
  // Without a second camera the first one stays on, so the view is not lost.
  if (!cam2) co_return;
  setActive(cam2, true);
  setActive(cam1, false);
}

}  // namespace aloft
