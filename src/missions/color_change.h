#pragma once
// Cycles the colour of the light on its object for ever: green, white, blue, white, grey, white,
// red, white, yellow, white; each colour 1 s, each white 0.5 s of real time (7.5 s a cycle), so
// it goes on while the game is paused.

#include <array>

#include "platform/core/type_registry.h"
#include "platform/render/light.h"

namespace aloft {

class ColorChange : public Behaviour {
 public:
  struct Step {
    glm::vec4 color;
    double seconds;  // real time before the next step
  };
  static const std::array<Step, 10>& cycle();

  Ref<Light> lightObject;  // the light on the same object, fetched at initialisation

  void initialise() override;

 private:
  Routine ChangeColors();
};

}  // namespace aloft
