#pragma once
// Virtual input: named axes (−1 to 1) and named buttons (held or not), written by whatever device
// the front-end has (keyboard, mouse, gamepad, on-screen controls) or by a test, and read by the
// game. Names are those of the game's input configuration: "Mouse X", "Mouse Y", "Horizontal",
// "Vertical" and "Fire1" exist from the start; writing any other name adds it.
//
//   input.setAxis("Mouse X", 0.5f);   // a device, or a test
//   input.setButton("Fire1", true);
//   float roll = input.axis("Mouse X");
//
// Reading allocates nothing; an unknown name reads as 0 or not held.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/service.h"

namespace aloft {

class Input : public Service {
 public:
  Input();

  float axis(std::string_view name) const;
  // Values outside [−1, 1] are clamped; a non-finite value counts as 0.
  void setAxis(std::string_view name, float value);

  bool button(std::string_view name) const;  // held now
  // True in the frame in which the button went down (until the end of that frame).
  bool buttonDown(std::string_view name) const;
  void setButton(std::string_view name, bool held);
  // Held since before the frames that count (a replay's start): held now, with no edge.
  void holdFromBefore(std::string_view name);

  // Every axis to 0 and every button up (the window lost focus, a test starts over).
  void releaseAll();

  void endOfFrame(World&) override;

  struct Entry {
    std::string name;
    float value = 0.0f;
    bool held = false;
    bool wentDown = false;
  };
  // Every axis and button written so far, in the order they were first written.
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  const Entry* find(std::string_view name) const;
  Entry& entry(std::string_view name);

  std::vector<Entry> entries_;
};

}  // namespace aloft
