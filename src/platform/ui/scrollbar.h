#pragma once
// A scrollbar: a handle of relative `size` that slides along its rectangle; `value` 0..1 is where
// it sits. The throttle is a vertical one, 0 at the bottom. The player drags it when interactable.

#include <glm/glm.hpp>

#include "platform/core/field_helpers.h"

namespace aloft {

enum class ScrollDirection { BottomToTop, LeftToRight };

class Scrollbar : public Behaviour {
 public:
  static void describe(TypeBuilder<Scrollbar>& type);

  float size = 0.2f;  // handle length as a share of the bar, 0..1
  ScrollDirection direction = ScrollDirection::BottomToTop;
  bool interactable = true;
  glm::vec4 backgroundColor{0.1f, 0.1f, 0.12f, 0.6f};
  glm::vec4 handleColor{0.95f, 0.95f, 0.95f, 1.0f};

  float value() const { return value_; }
  void setValue(float value);

 private:
  float value_ = 0.0f;
};

template <>
struct FieldCodec<ScrollDirection> {
  static std::string kind() { return "scroll direction"; }
  static bool read(const Json& j, ScrollDirection& out, LoadContext& ctx);
};

}  // namespace aloft
