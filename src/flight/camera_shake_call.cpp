/*
 * Looks up the live camera shake at each activation instead of keeping a reference to it.
 */
#include "flight/camera_shake_call.h"

#include "flight/camera_shake.h"
#include "platform/core/live_behaviours.h"

namespace aloft {

void CameraShakeCall::describe(TypeBuilder<CameraShakeCall>&) {}

void CameraShakeCall::activated() {
  if (CameraShake* shake = live<CameraShake>(world())) shake->ShakeCallFunc(3.0f, 0.4f);
}

}  // namespace aloft
