// The engine sound follows the throttle; the wind follows the forward speed.

#include <gtest/gtest.h>

#include "flight/aeroplane_controller.h"
#include "flight/engine_sound.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"

namespace aloft {
namespace {

TEST(EngineSound, PitchAndVolumeRiseWithTheThrottle) {
  World world;
  SceneObject& plane = world.createObject("Plane");
  plane.addComponent<BoxCollider>();
  plane.addComponent<Rigidbody>().useGravity = false;
  AeroplaneController& aeroplane = plane.addComponent<AeroplaneController>();
  AudioSource& hum = plane.addComponent<AudioSource>();
  EngineSound& sound = plane.addComponent<EngineSound>();
  sound.engine = &hum;
  // Move is called from physicsStep, so the throttle builds up with the engine's own steps as it
  // would under a real pilot. Inside this struct, plane names the controller pointer and not the
  // scene object outside.
  struct Pilot : Behaviour {
    void physicsStep() override { plane->Move(0, 0, 0, 1, false); }
    AeroplaneController* plane = nullptr;
  };
  plane.addComponent<Pilot>().plane = &aeroplane;

  world.runFrame(1.0 / 60.0);
  EXPECT_NEAR(hum.pitch, sound.idlePitch, 0.01f);
  // Four seconds at 0.3 per second would add 1.2, more than the whole range, so the throttle
  // reaches its limit of 1 after about 3.3 s and the rest is margin.
  for (int i = 0; i < 60 * 4; ++i)
    world.runFrame(1.0 / 60.0);  // throttle up at 0.3 per second
  EXPECT_NEAR(aeroplane.Throttle(), 1.0f, 1e-3f);
  EXPECT_NEAR(hum.pitch, sound.fullPitch, 0.01f);
  EXPECT_NEAR(hum.volume, sound.fullVolume, 0.01f);
}

}  // namespace
}  // namespace aloft
