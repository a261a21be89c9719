/*
 * Turns each activation into one ShakeCallFunc call, looking the instance up anew every time.
 */
#include "flight/camera_shake_call.h"

#include "flight/camera_shake.h"

namespace aloft {

void CameraShakeCall::describe(TypeBuilder<CameraShakeCall>&) {}

void CameraShakeCall::activated() {
  if (CameraShake* shake = CameraShake::instance.get()) shake->ShakeCallFunc(3.0f, 0.4f);
}

}  // namespace aloft
