/*
 * Decides which button the keys act on, working from the layout as it stands at each call. move,
 * press, back and refresh each ask reachable for a new target list, so no rectangles are carried
 * from one call to the next; the focused button, its highlight object and whether focus is in use
 * are what persists. A new focus goes through focus, which also places the highlight, and presses
 * go through PointerDispatch.
 */
#include "platform/ui/ui_focus.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/core/type_registry.h"
#include "platform/core/world.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_dispatch.h"
#include "platform/ui/ui_layout.h"

namespace aloft {

namespace {

constexpr float kPanelShare = 0.12f;  // of the window's area: an image this big is a panel
constexpr std::string_view kHighlightName = "Focus";

// The glow UiFocus puts on the focused button: never a panel, however big the button.
bool isHighlight(const SceneObject& object) {
  const SceneObject* parent = object.parent();
  return object.name() == kHighlightName && parent && parent->component<Button>();
}

float area(const Rect& r) {
  return std::max(0.0f, r.size().x) * std::max(0.0f, r.size().y);
}

bool inside(const Rect& outer, glm::vec2 p) {
  return outer.contains(p);
}

// Walks the draw order backwards, so the element drawn last wins. Elements without a clickable
// button are passed over and do not cover what is under them.
Button* topmostAt(const std::vector<UiElement>& elements, glm::vec2 p) {
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    if (!it->rect.contains(p)) continue;
    if (Button* b = it->object->component<Button>(); b && b->clickable()) return b;
  }
  return nullptr;
}

// Window y grows downwards, so the smaller y comes first. Two buttons 40 high with centres at y
// 100 and 115 are within the slack of 20 and count as one row, ordered by x.
bool readingOrder(const FocusTarget& a, const FocusTarget& b) {
  const glm::vec2 ca = a.rect.centre(), cb = b.rect.centre();
  // The same row when their centres are within half the smaller height.
  const float rowSlack = 0.5f * std::min(a.rect.size().y, b.rect.size().y);
  if (std::abs(ca.y - cb.y) > rowSlack) return ca.y < cb.y;
  return ca.x < cb.x;
}

glm::vec2 directionOf(FocusMove move) {
  switch (move) {
    case FocusMove::Up:
      return {0.0f, -1.0f};
    case FocusMove::Down:
      return {0.0f, 1.0f};
    case FocusMove::Left:
      return {-1.0f, 0.0f};
    case FocusMove::Right:
      return {1.0f, 0.0f};
    default:
      return {0.0f, 0.0f};
  }
}

// Returns targets.size() when the button is not in the list, which callers test for; a null button
// ends there too.
std::size_t indexOf(const std::vector<FocusTarget>& targets, const Button* button) {
  for (std::size_t i = 0; i < targets.size(); ++i)
    if (targets[i].button == button) return i;
  return targets.size();
}

// The nearest target from `from` in `direction`; ones in line count as nearer than ones aside.
const FocusTarget* nearestTowards(const std::vector<FocusTarget>& targets, const FocusTarget& from,
                                  glm::vec2 direction) {
  const FocusTarget* best = nullptr;
  float bestScore = 0.0f;
  for (const FocusTarget& t : targets) {
    if (t.button == from.button) continue;
    const glm::vec2 d = t.rect.centre() - from.rect.centre();
    const float ahead = glm::dot(d, direction);
    // Skips targets level with or behind the start; a pixel of tolerance keeps rounding from
    // counting as a direction.
    if (ahead <= 1.0f) continue;
    const float aside = std::abs(d.x * direction.y - d.y * direction.x);
    // Distance to the side costs double. Going down, a button 100 below and 30 aside scores 160
    // and loses to one 150 straight below, which scores 150.
    const float score = ahead + 2.0f * aside;
    if (!best || score < bestScore) {
      best = &t;
      bestScore = score;
    }
  }
  return best;
}

}  // namespace

std::vector<FocusTarget> UiFocus::reachable(const World& world, glm::vec2 windowPixels) {
  const std::vector<UiElement> elements = layoutUi(world, windowPixels);
  std::vector<FocusTarget> all;
  std::vector<std::size_t> drawIndex;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    Button* b = elements[i].object->component<Button>();
    if (!b || !b->clickable() || b->onClick.empty()) continue;
    // A button counts only if a click at its centre would land on it and not on a clickable one
    // drawn later.
    if (topmostAt(elements, elements[i].rect.centre()) != b) continue;
    all.push_back({b, elements[i].rect});
    // Runs parallel to `all`: drawIndex[i] is the place of all[i] in the draw order, needed below
    // to tell what lies on a panel from what lies under it.
    drawIndex.push_back(i);
  }
  // The front panel: the last large image that has reachable buttons drawn after it, on it.
  const float panelArea = kPanelShare * windowPixels.x * windowPixels.y;
  for (std::size_t e = elements.size(); e-- > 0;) {
    const UiElement& element = elements[e];
    // A button's own image is no panel, however large.
    if (element.object->component<Button>() || !element.object->component<Image>()) continue;
    if (isHighlight(*element.object)) continue;
    if (area(element.rect) < panelArea) continue;
    std::vector<FocusTarget> onPanel;
    for (std::size_t i = 0; i < all.size(); ++i)
      if (drawIndex[i] > e && inside(element.rect, all[i].rect.centre())) onPanel.push_back(all[i]);
    // A large image with no reachable button on it, such as a backdrop drawn late, does not limit
    // the focus; the search goes on to the images drawn before it.
    if (onPanel.empty()) continue;
    all = std::move(onPanel);
    break;
  }
  std::stable_sort(all.begin(), all.end(), readingOrder);
  return all;
}

Button* UiFocus::firstFocus(const std::vector<FocusTarget>& targets) {
  const FocusTarget* first = nullptr;
  // The strict comparison keeps the earlier target among equals, so the list's reading order
  // settles ties.
  for (const FocusTarget& t : targets)
    if (!first || t.button->focusPriority > first->button->focusPriority) first = &t;
  return first ? first->button : nullptr;
}

void UiFocus::focus(World& world, Button* button) {
  focused_ = button;
  placeHighlight(world);
}

void UiFocus::placeHighlight(World& world) {
  Button* button = focused_.get();
  SceneObject* highlight = highlight_.get();
  // The highlight is a child of the button it marks, so a change of focus destroys it and a new
  // one is made under the new button.
  if (highlight && (!inUse_ || !button || highlight->parent() != &button->object())) {
    world.destroy(*highlight);
    highlight_ = nullptr;
    highlight = nullptr;
  }
  if (highlight) {
    // pointerUsed may have switched it off while the focus stayed on this button.
    highlight->setActive(true);
    return;
  }
  if (!inUse_ || !button) return;
  SceneObject& ring = world.createObject(std::string(kHighlightName), &button->object());
  RectTransform& rect = ring.addComponent<RectTransform>();
  rect.anchorMin = {0.0f, 0.0f};
  rect.anchorMax = {1.0f, 1.0f};
  // With the anchors at the parent's corners the size adds to the button's own, 7 units on each
  // side.
  rect.size = {14.0f, 14.0f};  // a little beyond the button's edge all round
  Image& image = ring.addComponent<Image>();
  image.color = {1.0f, 1.0f, 1.0f, 0.4f};
  image.shape = ImageShape::Rounded;
  image.cornerRadius = 20.0f;
  highlight_ = ring.ref();
}

bool UiFocus::move(World& world, glm::vec2 windowPixels, FocusMove move) {
  const std::vector<FocusTarget> targets = reachable(world, windowPixels);
  if (targets.empty()) return false;
  const std::size_t at = indexOf(targets, focused_.get());
  // The first key after pointer use brings the highlight back on the button focused before, if it
  // can still be reached, and does not move on.
  if (!inUse_ || at == targets.size()) {
    inUse_ = true;
    focus(world, at == targets.size() ? firstFocus(targets) : targets[at].button);
    return true;
  }
  const std::size_t n = targets.size();
  if (move == FocusMove::Next) {
    focus(world, targets[(at + 1) % n].button);
  } else if (move == FocusMove::Previous) {
    // Adding n first keeps the unsigned index from wrapping below zero: from 0 of 3 targets, (0 +
    // 3 - 1) % 3 gives 2, the last.
    focus(world, targets[(at + n - 1) % n].button);
  } else if (const FocusTarget* to = nearestTowards(targets, targets[at], directionOf(move))) {
    focus(world, to->button);
  } else {
    return false;
  }
  return true;
}

bool UiFocus::press(World& world, glm::vec2 windowPixels) {
  const std::vector<FocusTarget> targets = reachable(world, windowPixels);
  if (!inUse_ || indexOf(targets, focused_.get()) == targets.size())
    return move(world, windowPixels, FocusMove::Next);  // show the focus first
  return PointerDispatch::press(world, *focused_.get());
}

bool UiFocus::back(World& world, glm::vec2 windowPixels) {
  const std::vector<std::string>& backNames =
      world.types().contentOrBuiltIn<BackButtonNames>().names;
  for (const FocusTarget& t : reachable(world, windowPixels))
    if (std::find(backNames.begin(), backNames.end(), t.button->object().name()) != backNames.end())
      return PointerDispatch::press(world, *t.button);
  return false;
}

void UiFocus::refresh(World& world, glm::vec2 windowPixels) {
  if (!inUse_) return;
  const std::vector<FocusTarget> targets = reachable(world, windowPixels);
  // With no targets left firstFocus gives null, which clears the focus and removes the highlight.
  if (indexOf(targets, focused_.get()) == targets.size())
    focus(world, firstFocus(targets));
  else
    placeHighlight(world);
}

// Hides the highlight without destroying it and leaves focused_ alone, so the next key can resume
// from the same button.
void UiFocus::pointerUsed() {
  inUse_ = false;
  if (SceneObject* h = highlight_.get()) h->setActive(false);
}

}  // namespace aloft
