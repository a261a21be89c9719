// The autopilot's stick law flies a default aircraft off a runway and through a course of gates.

#include <gtest/gtest.h>

#include <cmath>

#include "flight/aeroplane_controller.h"
#include "flight/aeroplane_user_control_4axis.h"
#include "game/autopilot.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/ui/button.h"

namespace aloft {
namespace {

// Flies an aircraft built in code through lists of gate positions, to check that the autopilot's
// stick law can take off and hold a course without a real scene. Each course is one parameter of
// the same test. Every simulated frame reads the aircraft's attitude and speed, asks steerTowards
// for stick inputs and writes them to the input axes before the world steps. Only one gate is
// aimed at a time, and the worst distance at the crossings decides the result.
struct Course {
  const char* name;
  std::vector<glm::vec3> gates;
};

class AutopilotCourses : public ::testing::TestWithParam<Course> {};

TEST_P(AutopilotCourses, PassesEveryGateWithinItsRadius) {
  World world;
  SceneObject& ground = world.createObject("Ground");
  // The box is one unit thick, so with its centre at -0.5 the runway surface lies at y = 0.
  ground.transform().setPosition({0, -0.5f, 0});
  ground.addComponent<BoxCollider>().size = {20000, 1, 20000};
  Button& throttle = world.createObject("Button").addComponent<Button>();

  SceneObject& plane = world.createObject("Plane");
  plane.transform().setPosition({0, 1.2f, 0});
  world.createObject("Airframe", &plane).addComponent<BoxCollider>().size = {10, 0.8f, 8};
  for (glm::vec3 at :
       {glm::vec3(0, -0.4f, 2.5f), glm::vec3(-1.5f, -0.4f, -1), glm::vec3(1.5f, -0.4f, -1)}) {
    SceneObject& wheel = world.createObject("Wheel", &plane);
    wheel.transform().setLocalPosition(at);
    wheel.addComponent<WheelCollider>();
  }
  plane.addComponent<Rigidbody>().drag = 0.2f;  // as the game's aeroplanes: ~120 units/s
  AeroplaneController& aeroplane = plane.addComponent<AeroplaneController>();
  plane.addComponent<AeroplaneUserControl4Axis>();
  // Half a second of frames lets the aircraft settle on its wheels before the throttle goes up and
  // before the first leg's starting point is read.
  for (int i = 0; i < 30; ++i)
    world.runFrame(1.0 / 60.0);
  throttle.click();

  const std::vector<glm::vec3>& gates = GetParam().gates;
  std::size_t next = 0;
  float worstMiss = 0.0f;
  double seconds = 0.0;
  glm::vec3 previous = plane.transform().position();
  for (int frame = 0; frame < 60 * 240 && next < gates.size(); ++frame) {
    const glm::vec3 at = plane.transform().position();
    // The leg runs level from the last gate to the next, so height plays no part in deciding when
    // a gate is crossed. On the straight course an aircraft at z = 905 is 5 past the gate at z =
    // 900, the dot product turns positive and the gate counts, however wide the miss.
    glm::vec3 along = gates[next] - previous;
    along.y = 0;
    if (glm::dot(at - gates[next], along) > 0.0f) {  // crossed the gate's plane
      worstMiss = std::max(worstMiss, glm::length(at - gates[next]));
      previous = gates[next++];
      continue;
    }
    FlightState s{at,
                  plane.transform().rotation(),
                  aeroplane.ForwardSpeed(),
                  aeroplane.RollAngle(),
                  aeroplane.PitchAngle(),
                  aeroplane.Altitude()};
    const StickInputs stick = steerTowards(s, gates[next]);
    world.input().setAxis("Mouse X", stick.roll);
    world.input().setAxis("Mouse Y", stick.pitch);
    world.runFrame(1.0 / 60.0);
    seconds += 1.0 / 60.0;
  }
  RecordProperty("seconds", std::to_string(seconds));
  RecordProperty("worst_miss", std::to_string(worstMiss));
  // Checked beside the miss because worstMiss covers crossed gates only: an aircraft that never
  // left the runway would still show 0.
  EXPECT_EQ(next, gates.size()) << "stuck before gate " << next << " after " << seconds << " s";
  EXPECT_LT(worstMiss, 20.0f) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, AutopilotCourses,
    ::testing::Values(
        Course{"straight", {{0, 40, 900}, {0, 60, 1400}, {0, 60, 1900}}},
        Course{"turns",
               {{0, 40, 900}, {150, 70, 1350}, {400, 90, 1750}, {500, 80, 2250}, {400, 60, 2700}}},
        Course{
            "climb and dive",
            {{0, 40, 900}, {0, 100, 1400}, {-100, 150, 1850}, {-150, 90, 2300}, {-100, 60, 2800}}}),
    [](const auto& info) {
      // GoogleTest accepts no spaces in a parameter name, so "climb and dive" becomes
      // "climb_and_dive".
      std::string n = info.param.name;
      for (char& c : n)
        if (c == ' ') c = '_';
      return n;
    });

}  // namespace
}  // namespace aloft
