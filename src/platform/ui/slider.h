#pragma once
// A slider: a value between `minValue` and `maxValue` shown as a filled bar with a handle; the
// loading screens move it from code, the player drags it when it is interactable.

#include <glm/glm.hpp>

#include "platform/core/type_registry.h"

namespace aloft {

class Slider : public Behaviour {
 public:
  static void describe(TypeBuilder<Slider>& type);

  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  bool interactable = false;
  bool showHandle = true;
  glm::vec4 backgroundColor{0.1f, 0.1f, 0.12f, 0.7f};
  glm::vec4 fillColor{0.3f, 0.75f, 0.35f, 1.0f};
  glm::vec4 handleColor{1.0f};

  float value() const { return value_; }
  // Clamps into [minValue, maxValue] (rounded with wholeNumbers).
  void setValue(float value);
  float normalizedValue() const;
  void setNormalizedValue(float t);

 private:
  float value_ = 0.0f;
};

}  // namespace aloft
