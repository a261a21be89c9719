/*
 * Keeps axes and buttons in one list searched by name; a write adds a missing name, a read does
 * not. `setButton` records the change from up to down, which readers see until `endOfFrame` clears
 * it.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"

namespace aloft {

Input& World::input() {
  return service<Input>();
}

Input::Input() {
  for (const char* name : {"Mouse X", "Mouse Y", "Horizontal", "Vertical", "Fire1"})
    entries_.push_back({name});
}

const Input::Entry* Input::find(std::string_view name) const {
  for (const Entry& e : entries_)
    if (e.name == name) return &e;
  return nullptr;
}

// Use the reference at once: adding another name may move the entries and leave it dangling.
Input::Entry& Input::entry(std::string_view name) {
  if (const Entry* found = find(name)) return const_cast<Entry&>(*found);
  entries_.push_back({std::string(name)});
  return entries_.back();
}

float Input::axis(std::string_view name) const {
  const Entry* e = find(name);
  return e ? e->value : 0.0f;
}

void Input::setAxis(std::string_view name, float value) {
  entry(name).value = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}

bool Input::button(std::string_view name) const {
  const Entry* e = find(name);
  return e && e->held;
}

bool Input::buttonDown(std::string_view name) const {
  const Entry* e = find(name);
  return e && e->wentDown;
}

void Input::setButton(std::string_view name, bool held) {
  Entry& e = entry(name);
  // Repeating `held` makes no new edge, and a release leaves `wentDown` set, so a tap that starts
  // and ends within one frame is still seen.
  if (held && !e.held) e.wentDown = true;
  e.held = held;
}

void Input::holdFromBefore(std::string_view name) {
  entry(name).held = true;
}

void Input::releaseAll() {
  for (Entry& e : entries_) {
    e.value = 0.0f;
    e.held = false;
    e.wentDown = false;
  }
}

void Input::endOfFrame(World&) {
  for (Entry& e : entries_)
    e.wentDown = false;
}

}  // namespace aloft
