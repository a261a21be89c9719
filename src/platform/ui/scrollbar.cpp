/*
 * Registers the scrollbar's fields, keeps values set through `setValue` within 0..1, and reads the
 * direction from its name.
 */
#include "platform/ui/scrollbar.h"

#include <algorithm>
#include <cmath>

namespace aloft {

void Scrollbar::describe(TypeBuilder<Scrollbar>& type) {
  type.field("value", &Scrollbar::value_);
  type.field("size", &Scrollbar::size);
  type.field("direction", &Scrollbar::direction);
  type.field("interactable", &Scrollbar::interactable);
  type.field("backgroundColor", &Scrollbar::backgroundColor);
  type.field("handleColor", &Scrollbar::handleColor);
}

void Scrollbar::setValue(float value) {
  // NaN is tested first because clamping would let it through. Values beyond the ends, as from a
  // drag past the bar, stop at 0 or 1.
  value_ = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

bool FieldCodec<ScrollDirection>::read(const Json& j, ScrollDirection& out, LoadContext& ctx) {
  static const NamedValues<ScrollDirection> names = {
      {"bottom-to-top", ScrollDirection::BottomToTop},
      {"left-to-right", ScrollDirection::LeftToRight}};
  return readNamedValue(j, out, ctx, names);
}

}  // namespace aloft
