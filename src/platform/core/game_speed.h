#pragma once
// The one owner of the world's time scale. Every change of speed is a request made here, named
// for why it is made; nothing else sets Time's scale (tests may, to stage a speed):
//   normal()        1x: a scene or level starts, restart, next, skip, a slow motion ends
//   stop()          0: a pause, an end panel, the quit question; returns the scale it replaced,
//                   which a resume that keeps the player's speed hands back to resumeAt()
//   speedUp(n)      the player's 2x or 3x
//   slowMotion(f)   a cut scene or intro in slow motion (0 < f < 1)
//   freeze()/thaw() the connectivity notice: freeze keeps the scale it found and sets 0; thaw
//                   gives that scale back
// The requests replace each other: the latest one sets the scale, whatever came before (a
// normal() after a stop() also ends the stop), except thaw(), which restores what freeze() found.

#include "platform/core/service.h"

namespace aloft {

class Time;
class World;

class GameSpeed : public Service {
 public:
  static GameSpeed& of(World& world);
  explicit GameSpeed(Time& time) : time_(time) {}

  void normal();
  double stop();
  void resumeAt(double scale);
  void speedUp(int times);  // 2 or 3
  void slowMotion(double factor);
  void freeze();
  void thaw();

  double scale() const;
  bool stopped() const { return scale() == 0.0; }

 private:
  Time& time_;
  double scaleBeforeFreeze_ = 1.0;
};

}  // namespace aloft
