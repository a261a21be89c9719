/*
 * Binds each flight behaviour class to a type name in the registry passed in; here every name
 * equals its class name.
 */
#include "flight/flight_types.h"

#include "flight/aeroplane_controller.h"
#include "flight/aeroplane_user_control_4axis.h"
#include "flight/auto_rotate_camera.h"
#include "flight/camera_shake.h"
#include "flight/camera_shake_call.h"
#include "flight/engine_sound.h"
#include "flight/idle_throttle_hint.h"
#include "flight/rotor_spin.h"
#include "platform/core/type_registry.h"

namespace aloft {

void registerFlightTypes(TypeRegistry& registry) {
  // The string is independent of the class: renaming the class leaves the registered name as it
  // was until the string is edited too.
  registry.add<AeroplaneController>("AeroplaneController");
  registry.add<AeroplaneUserControl4Axis>("AeroplaneUserControl4Axis");
  registry.add<AutoRotateCamera>("AutoRotateCamera");
  registry.add<IdleThrottleHint>("IdleThrottleHint");
  registry.add<CameraShake>("CameraShake");
  registry.add<CameraShakeCall>("CameraShakeCall");
  registry.add<EngineSound>("EngineSound");
  registry.add<RotorSpin>("RotorSpin");
}

}  // namespace aloft
