#pragma once
// The aircraft's engine sound: the engine source on the aircraft follows the throttle (pitch and
// volume) and a wind source follows the forward speed. It only reads the flight state.

#include "platform/audio/audio_source.h"
#include "platform/core/type_registry.h"

namespace aloft {

class AeroplaneController;

class EngineSound : public Behaviour {
 public:
  static void describe(TypeBuilder<EngineSound>& type);

  Ref<AudioSource> engine;  // looping engine hum
  Ref<AudioSource> wind;    // optional looping wind
  float idlePitch = 0.6f;   // pitch at zero throttle
  float fullPitch = 1.4f;   // pitch at full throttle
  float idleVolume = 0.35f;
  float fullVolume = 0.9f;
  float windFullSpeed = 200.0f;  // units/s at which the wind is loudest

  void initialise() override;
  void frame() override;

 private:
  Ref<AeroplaneController> aeroplane_;
};

}  // namespace aloft
