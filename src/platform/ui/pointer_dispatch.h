#pragma once
// Where pointer input meets the user interface. A press and release over the same button clicks
// it; the button hit is the topmost one under the pointer that is active and interactable (drawn
// last, so on top). Sliders and scrollbars under a press follow the pointer while it is held.
// Every click, the pointer's and the scripted ones (ClickQueue), ends in `press`, which logs
// "Click <path>" and runs the button's click list.

#include <glm/glm.hpp>

#include <string_view>

#include "platform/core/handle.h"
#include "platform/ui/button.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/slider.h"

namespace aloft {

class World;

class PointerDispatch {
 public:
  // The topmost clickable button at `point` (window pixels), or null.
  static Button* buttonAt(const World& world, glm::vec2 point, glm::vec2 windowPixels);
  // Clicks `button` as the player would; the log names it by `path` (its full path when empty).
  // Returns whether its click list ran.
  static bool press(World& world, Button& button, std::string_view path = {});
  // Presses the first clickable button whose click list calls `operation` (keys and pad buttons
  // that stand for an on-screen button, such as Esc for pause). Returns whether one was pressed.
  static bool pressButtonCalling(World& world, std::string_view operation);
  // The first clickable button whose click list calls `operation`, if any.
  static Button* buttonCalling(World& world, std::string_view operation);

  void move(World& world, glm::vec2 point, glm::vec2 windowPixels);
  void down(World& world, glm::vec2 point, glm::vec2 windowPixels);
  // Returns whether the release clicked a button.
  bool up(World& world, glm::vec2 point, glm::vec2 windowPixels);
  // Pointer gone (left the window, touch cancelled): hover and press end without a click.
  void cancel();

  // True while the pointer is over, or holding, an element that takes it (a button, a slider,
  // a scrollbar): the game's own mouse and touch controls leave such presses alone.
  bool overUi() const { return overUi_; }
  bool holding() const { return pressed_.get() || dragSlider_.get() || dragScrollbar_.get(); }

 private:
  void drag(World& world, glm::vec2 point, glm::vec2 windowPixels);
  void setHover(Button* button);

  Ref<Button> hovered_;
  Ref<Button> pressed_;
  Ref<Slider> dragSlider_;
  Ref<Scrollbar> dragScrollbar_;
  float grabOffset_ = 0.0f;  // where along the scrollbar's handle it was grabbed, 0..1
  bool overUi_ = false;
};

}  // namespace aloft
