/*
 * Turns the entry of a collider tagged "bomb" into a failed game: the effect and the device pulse
 * come at once, the rest in a routine that outlasts the call.
 */
#include "missions/win_fail_script.h"

#include "missions/mode_manager.h"
#include "missions/running_mode.h"
#include "platform/audio/audio_source.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/physics/collider.h"

namespace aloft {

void WinFailScript::describe(TypeBuilder<WinFailScript>& type) {
  type.field("BombPar", &WinFailScript::BombPar).required();
}

void WinFailScript::triggerEnter(Collider& other) {
  if (!other.object().compareTag("bomb")) return;
  if (SceneObject* explosion = BombPar.get()) explosion->setActive(true);
  world().device().pulse(HapticPulse::Jolt);
  startRoutine(bombparFalsen());
}

Routine WinFailScript::bombparFalsen() {
  co_await waitSeconds(2.0);
  // A missing sound must not keep the fail from being reported.
  if (AudioSource* sound = object().component<AudioSource>())
    sound->setEnabled(false);
  else
    world().log().writef("\"{}\" has no sound to switch off after the explosion", object().name());
  // The mode is looked up after the wait, so the fail goes to whichever mode runs then, or nowhere
  // if none does.
  if (ModeManager* mode = runningMode(world())) mode->GameFail();
  if (SceneObject* explosion = BombPar.get()) explosion->setActive(false);
}

}  // namespace aloft
