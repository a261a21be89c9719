#pragma once
// Keyboard and gamepad focus on the user interface. The buttons a key can reach are the ones a
// pointer could click: active, interactable, with something on their click list and not covered
// at their centre by another button (a locked level's padlock, a modal shade). When a panel is
// open in front (the last large image in draw order with buttons on it), only its buttons are
// reachable, so the arrows never wander to the screen behind it.
//
// The focus starts on the reachable button of highest focus priority (the first in reading order
// among equals), and goes there again when the focused button can no longer be reached. Moving
// picks the nearest reachable button in the direction asked, preferring ones in line; Next and
// Previous go through them in reading order. The focused button carries a highlight
// (a child image over it) while focus is in use; a pointer moving hides it again.
//
//   focus.move(world, window, FocusMove::Down);
//   focus.press(world, window);   // as a click: logs "Click <path>" and runs the click list
//   focus.back(world, window);    // the front panel's back button (one of BackButtonNames)

#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"

namespace aloft {

class World;

// The names of the buttons that going back presses (a panel's "Close"): the game's words, which it
// puts in the type registry's content when it registers its types. None are built in.
struct BackButtonNames {
  std::vector<std::string> names;
};

enum class FocusMove { Up, Down, Left, Right, Next, Previous };

struct FocusTarget {
  Button* button = nullptr;
  Rect rect;  // window pixels, min = top-left
};

class UiFocus {
 public:
  // Reachable buttons in reading order (rows top to bottom, then left to right).
  static std::vector<FocusTarget> reachable(const World& world, glm::vec2 windowPixels);
  // Where the focus starts among `targets`: the highest priority, the first of those. Null when
  // there are none.
  static Button* firstFocus(const std::vector<FocusTarget>& targets);

  // Each returns whether it did something. The first key only shows the focus.
  bool move(World& world, glm::vec2 windowPixels, FocusMove move);
  bool press(World& world, glm::vec2 windowPixels);
  // Presses the first reachable button named in the world's BackButtonNames.
  bool back(World& world, glm::vec2 windowPixels);

  // Once a frame: focus that can no longer be reached moves to where the focus starts.
  void refresh(World& world, glm::vec2 windowPixels);
  // The pointer is in use: no highlight until a key or pad button is used again.
  void pointerUsed();

  bool inUse() const { return inUse_; }
  Button* focused() const { return focused_.get(); }

 private:
  void focus(World& world, Button* button);
  void placeHighlight(World& world);

  Ref<Button> focused_;
  Ref<SceneObject> highlight_;
  bool inUse_ = false;
};

}  // namespace aloft
