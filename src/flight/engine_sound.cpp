/*
 * Finds the aircraft once, on this object or above it, then maps its throttle and forward speed to
 * sound settings every frame.
 */
#include "flight/engine_sound.h"

#include <algorithm>

#include "flight/aeroplane_controller.h"
#include "platform/core/world.h"

namespace aloft {

void EngineSound::describe(TypeBuilder<EngineSound>& type) {
  type.field("engine", &EngineSound::engine).required();
  type.field("wind", &EngineSound::wind);
  type.field("idlePitch", &EngineSound::idlePitch);
  type.field("fullPitch", &EngineSound::fullPitch);
  type.field("idleVolume", &EngineSound::idleVolume);
  type.field("fullVolume", &EngineSound::fullVolume);
  type.field("windFullSpeed", &EngineSound::windFullSpeed);
}

void EngineSound::initialise() {
  aeroplane_ = object().componentInParent<AeroplaneController>();
}

void EngineSound::frame() {
  const AeroplaneController* plane = aeroplane_.get();
  if (!plane) return;
  const float throttle = std::clamp(plane->Throttle(), 0.0f, 1.0f);
  if (AudioSource* hum = engine.get()) {
    // Linear between idle and full: half throttle gives a pitch of 1.0 and a volume of 0.625 with
    // the defaults.
    hum->pitch = idlePitch + (fullPitch - idlePitch) * throttle;
    hum->volume = idleVolume + (fullVolume - idleVolume) * throttle;
  }
  if (AudioSource* air = wind.get()) {
    // A full speed of 0 or less silences the wind and avoids dividing by zero.
    const float speed = windFullSpeed > 0.0f ? plane->ForwardSpeed() / windFullSpeed : 0.0f;
    air->volume = std::clamp(speed, 0.0f, 1.0f);
  }
}

}  // namespace aloft
