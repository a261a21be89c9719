#pragma once
// Which kind of device the player plays with: the front-end says when a finger touches the screen
// and when a key or a pad button goes down. Until the first touch the player is taken to have keys
// (a desktop, or a phone that has not been touched yet).

#include "platform/core/service.h"

namespace aloft {

class InputDevices : public Service {
 public:
  void touched() { touchOnly_ = true; }
  void keyOrButtonPressed() { touchOnly_ = false; }
  // A finger was the last device used: the screen's keys and buttons mean nothing to the player.
  bool touchOnly() const { return touchOnly_; }

 private:
  bool touchOnly_ = false;
};

}  // namespace aloft
