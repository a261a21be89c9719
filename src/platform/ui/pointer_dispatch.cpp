/*
 * Turns pointer moves, presses and releases into button clicks and into slider and scrollbar
 * values. `down` records what was grabbed; later `move` calls drag that slider or scrollbar, or
 * else refresh the hovered button; `up` lets go and clicks if the pressed button is still under
 * the pointer. Hit tests use a layout made for the current window size and search it from the last
 * element back.
 */
#include "platform/ui/pointer_dispatch.h"

#include <algorithm>

#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_layout.h"

namespace aloft {

namespace {

// The topmost element under `point` that carries a component `T` passing `takes`.
template <class T, class Takes>
std::pair<T*, Rect> topmost(const std::vector<UiElement>& elements, glm::vec2 point, Takes takes) {
  // An element that lacks a T, or whose T is refused, does not stop the search, so a button that
  // can't be clicked lets one beneath it be found.
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    if (!it->rect.contains(point)) continue;
    if (T* c = it->object->component<T>(); c && takes(*c)) return {c, it->rect};
  }
  return {nullptr, {}};
}

bool takesButton(const Button& b) {
  return b.clickable();
}
bool takesSlider(const Slider& s) {
  return s.interactable && s.isActiveAndEnabled();
}
bool takesScrollbar(const Scrollbar& s) {
  return s.interactable && s.isActiveAndEnabled();
}

// The point's place along the rectangle as a share of its length, from the left or the bottom.
// With y from 100 to 300, a point at y 150 gives (300 - 150) / 200 = 0.75. Points outside give
// results beyond 0..1, which the setters clamp.
float along(const Rect& r, glm::vec2 point, bool vertical) {
  const glm::vec2 size = r.size();
  if (vertical) return size.y > 0.0f ? (r.max.y - point.y) / size.y : 0.0f;  // window Y is down
  return size.x > 0.0f ? (point.x - r.min.x) / size.x : 0.0f;
}

// An object absent from the layout gets an empty rectangle, for which `along` returns 0.
Rect rectOf(const World& world, const SceneObject& object, glm::vec2 windowPixels) {
  for (const UiElement& e : layoutUi(world, windowPixels))
    if (e.object == &object) return e.rect;
  return {};
}

}  // namespace

Button* PointerDispatch::buttonAt(const World& world, glm::vec2 point, glm::vec2 windowPixels) {
  return topmost<Button>(layoutUi(world, windowPixels), point, takesButton).first;
}

bool PointerDispatch::press(World& world, Button& button, std::string_view path) {
  if (!button.clickable()) return false;
  world.log().writef("Click {}", path.empty() ? button.object().path() : std::string(path));
  return button.click();
}

bool PointerDispatch::pressButtonCalling(World& world, std::string_view operation) {
  Button* button = buttonCalling(world, operation);
  return button && press(world, *button);
}

Button* PointerDispatch::buttonCalling(World& world, std::string_view operation) {
  // Only on a key press: a walk over the behaviours is cheap enough here.
  for (Behaviour* b : world.behaviours()) {
    auto* button = dynamic_cast<Button*>(b);
    if (!button || !button->clickable()) continue;
    for (const ClickAction& action : button->onClick)
      if (action.operation && action.operation->name == operation) return button;
  }
  return nullptr;
}

// The pressed look needs the held button to be the hovered one, so it goes when the pointer slides
// off and returns when it slides back.
void PointerDispatch::setHover(Button* button) {
  if (Button* old = hovered_.get(); old && old != button) old->setPointerState(false, false);
  hovered_ = button;
  if (button) button->setPointerState(true, pressed_.get() == button);
}

void PointerDispatch::move(World& world, glm::vec2 point, glm::vec2 windowPixels) {
  // A held slider or scrollbar keeps the pointer even outside its rectangle, and hover stays as it
  // was.
  if (dragSlider_.get() || dragScrollbar_.get()) {
    drag(world, point, windowPixels);
    overUi_ = true;
    return;
  }
  const auto elements = layoutUi(world, windowPixels);
  Button* button = topmost<Button>(elements, point, takesButton).first;
  setHover(button);
  overUi_ = button || topmost<Slider>(elements, point, takesSlider).first ||
            topmost<Scrollbar>(elements, point, takesScrollbar).first || pressed_.get();
}

void PointerDispatch::down(World& world, glm::vec2 point, glm::vec2 windowPixels) {
  const auto elements = layoutUi(world, windowPixels);
  // Whatever is drawn on top takes the press, whichever kind it is.
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    if (!it->rect.contains(point)) continue;
    SceneObject& o = *it->object;
    if (Button* b = o.component<Button>(); b && takesButton(*b)) {
      // Set before setHover, which reads pressed_ to choose the button's look.
      pressed_ = b;
      setHover(b);
      overUi_ = true;
      return;
    }
    if (Slider* s = o.component<Slider>(); s && takesSlider(*s)) {
      dragSlider_ = s;
      drag(world, point, windowPixels);
      overUi_ = true;
      return;
    }
    if (Scrollbar* s = o.component<Scrollbar>(); s && takesScrollbar(*s)) {
      dragScrollbar_ = s;
      const bool vertical = s->direction == ScrollDirection::BottomToTop;
      const float t = along(it->rect, point, vertical);
      // The handle travels over 1 - size. With size 0.2 and value 0.5 it covers 0.4 to 0.6: a
      // press at 0.45 stores an offset of 0.05, and the drag gives (0.45 - 0.05) / 0.8 = 0.5, so
      // nothing moves. A press at 0.9 stores 0.1 and gives 1.
      const float handleStart = s->value() * (1.0f - s->size);
      // Grabbing the handle keeps it under the finger; a press beside it jumps it there.
      grabOffset_ =
          (t >= handleStart && t <= handleStart + s->size) ? t - handleStart : s->size * 0.5f;
      drag(world, point, windowPixels);
      overUi_ = true;
      return;
    }
  }
  overUi_ = false;
}

void PointerDispatch::drag(World& world, glm::vec2 point, glm::vec2 windowPixels) {
  if (Slider* s = dragSlider_.get()) {
    s->setNormalizedValue(along(rectOf(world, s->object(), windowPixels), point, false));
  } else if (Scrollbar* s = dragScrollbar_.get()) {
    const bool vertical = s->direction == ScrollDirection::BottomToTop;
    const float t = along(rectOf(world, s->object(), windowPixels), point, vertical);
    const float travel = 1.0f - s->size;
    // A handle as long as the bar has no travel, and the test avoids dividing by zero.
    s->setValue(travel > 0.0f ? (t - grabOffset_) / travel : 0.0f);
  }
}

bool PointerDispatch::up(World& world, glm::vec2 point, glm::vec2 windowPixels) {
  dragSlider_.reset();
  dragScrollbar_.reset();
  Button* pressed = pressed_.get();
  // Cleared before setHover, so the button under the pointer shows hover without the press; the
  // local pointer keeps it for the comparison below.
  pressed_.reset();
  if (pressed) pressed->setPointerState(false, false);
  Button* under = buttonAt(world, point, windowPixels);
  setHover(under);
  overUi_ = under != nullptr;
  return pressed && under == pressed && press(world, *pressed);
}

void PointerDispatch::cancel() {
  if (Button* b = hovered_.get()) b->setPointerState(false, false);
  if (Button* b = pressed_.get()) b->setPointerState(false, false);
  hovered_.reset();
  pressed_.reset();
  dragSlider_.reset();
  dragScrollbar_.reset();
  overUi_ = false;
}

}  // namespace aloft
