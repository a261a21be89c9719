/*
 * Converts between a slider's value in its own range and a 0..1 share of that range.
 * `setNormalizedValue` goes through `setValue`, so a drag gets the same limits and rounding.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

namespace aloft {

void Slider::describe(TypeBuilder<Slider>& type) {
  type.field("value", &Slider::value_);
  type.field("minValue", &Slider::minValue);
  type.field("maxValue", &Slider::maxValue);
  type.field("wholeNumbers", &Slider::wholeNumbers);
  type.field("interactable", &Slider::interactable);
  type.field("showHandle", &Slider::showHandle);
  type.field("backgroundColor", &Slider::backgroundColor);
  type.field("fillColor", &Slider::fillColor);
  type.field("handleColor", &Slider::handleColor);
}

void Slider::setValue(float value) {
  // std::clamp needs its bounds in order, so minValue may be the larger one.
  const float low = std::min(minValue, maxValue);
  const float high = std::max(minValue, maxValue);
  if (std::isnan(value)) value = low;
  value = std::clamp(value, low, high);
  if (wholeNumbers) value = std::round(value);
  value_ = value;
}

// A reversed range works too: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0.0f;
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t) {
  setValue(minValue + (maxValue - minValue) * t);
}

}  // namespace aloft
