#pragma once
// Base of everything a world offers behaviours besides the scene itself: store, physics, input,
// audio, ads, analytics, device. A world owns one of each kind; the front-end or a test installs
// the backend it wants, and a missing one is created with the module's default on first use.

namespace aloft {

class World;

class Service {
 public:
  virtual ~Service() = default;
  // Called once per frame after the scene load point, on the main thread.
  virtual void endOfFrame(World&) {}
};

}  // namespace aloft
