/*
 * When a body tagged "Rescue" enters, destroys it and starts the fire sound; without a live
 * RescueManager the body is left alone.
 */
#include "missions/fire_sound_start.h"

#include "missions/rescue_manager.h"
#include "platform/core/live_behaviours.h"
#include "platform/physics/collider.h"

namespace aloft {

void FireSoundStart::triggerEnter(Collider& other) {
  if (!other.object().compareTag("Rescue")) return;
  RescueManager* rescue = live<RescueManager>(world());
  if (!rescue) return;
  other.object().destroy();
  rescue->StartFireSound();
}

}  // namespace aloft
