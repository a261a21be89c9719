// The phone's side of the page (web/aloft-phone.js) calls in here: the orientation sensor's
// readings and what became of it, whether tilt or a landscape screen is wanted now, and the page
// going out of sight and coming back.

#include <emscripten.h>
#include <fmt/format.h>

#include <string>

#include "app/device_input.h"
#include "app/program.h"
#include "flight/aeroplane_controller.h"
#include "platform/core/world.h"
#include "platform/input/tilt_control.h"

namespace aloft {

namespace {
Program* inThePage = nullptr;
}  // namespace

void showToThePhone(Program* program) {
  inThePage = program;
}

Program* programInThePage() {
  return inThePage;
}

}  // namespace aloft

namespace {

aloft::TiltControl* tilt() {
  aloft::Program* program = aloft::programInThePage();
  return program ? &program->world().service<aloft::TiltControl>() : nullptr;
}

}  // namespace

// An orientation event: beta and gamma in degrees, the screen turned `screenAngle` degrees.
extern "C" EMSCRIPTEN_KEEPALIVE void aloft_tilt(double beta, double gamma, int screenAngle) {
  if (aloft::TiltControl* t = tilt())
    t->sense(aloft::downFromOrientation(static_cast<float>(beta), static_cast<float>(gamma)),
             screenAngle);
}

// 1 present, 2 absent, 3 refused by the player (aloft::TiltSensor).
extern "C" EMSCRIPTEN_KEEPALIVE void aloft_tilt_sensor(int state) {
  aloft::TiltControl* t = tilt();
  if (!t || state < 1 || state > 3) return;
  t->setSensor(static_cast<aloft::TiltSensor>(state));
}

// Whether the player chose tilt steering, so the page starts the sensor (and asks, if it must).
extern "C" EMSCRIPTEN_KEEPALIVE int aloft_tilt_wanted() {
  aloft::TiltControl* t = tilt();
  return t && t->chosen() ? 1 : 0;
}

// Whether an aircraft is flown now: the page holds the screen in landscape meanwhile.
extern "C" EMSCRIPTEN_KEEPALIVE int aloft_flying() {
  aloft::Program* program = aloft::programInThePage();
  return program && !aloft::DeviceInput::menusHaveTheKeys(program->world()) ? 1 : 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE void aloft_page_hidden() {
  if (aloft::Program* program = aloft::programInThePage()) program->pageHidden();
}

extern "C" EMSCRIPTEN_KEEPALIVE void aloft_page_shown() {
  if (aloft::Program* program = aloft::programInThePage()) program->pageShown();
}

// The flown aircraft as a line of JSON ({"roll": degrees, "pitch": degrees, "speed": units per
// second, "altitude": units, "rollInput": -1..1}), or "" when none is flown: how the page's tests
// see what the controls did.
extern "C" EMSCRIPTEN_KEEPALIVE const char* aloft_aircraft() {
  static std::string line;
  line.clear();
  aloft::Program* program = aloft::programInThePage();
  if (!program) return "";
  for (aloft::Behaviour* b : program->world().activeBehaviours()) {
    const auto* plane = dynamic_cast<const aloft::AeroplaneController*>(b);
    if (!plane || !plane->isActiveAndEnabled()) continue;
    line = fmt::format(
        "{{\"roll\": {:.2f}, \"pitch\": {:.2f}, \"speed\": {:.2f}, \"altitude\": {:.2f}, "
        "\"rollInput\": {:.3f}}}",
        glm::degrees(plane->RollAngle()), glm::degrees(plane->PitchAngle()), plane->ForwardSpeed(),
        plane->Altitude(), plane->RollInput());
    break;
  }
  return line.c_str();
}
