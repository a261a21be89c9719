#pragma once
// Four lights that blink on a 2-second cycle of game time: dim (0.6) for the first second, bright
// (3) for the second (runway and airfield lights).

#include <vector>

#include "platform/core/type_registry.h"
#include "platform/render/light.h"

namespace aloft {

class StartLight : public Behaviour {
 public:
  static void describe(TypeBuilder<StartLight>& type);
  static constexpr float kDim = 0.6f;
  static constexpr float kBright = 3.0f;

  std::vector<Ref<Light>> lights;  // the first four blink
  float timerlight = 0.0f;         // seconds into the cycle

  void initialise() override;
  void frame() override;

 private:
  void setIntensity(float intensity);
};

}  // namespace aloft
