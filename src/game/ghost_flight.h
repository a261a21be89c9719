#pragma once
// The level's fastest win flown again beside the player: a see-through copy of the player's
// aircraft follows the kept track by the level timer, and at each checkpoint the HUD shows for a
// moment how far ahead (−1.4 s) or behind (+0.8 s) of that run the player is. The ghost has no
// body: nothing flies into it, and the level plays as it would without it.

#include <string>

#include "game/flown_level.h"
#include "game/ghost_track.h"

namespace aloft {

class Text;

class GhostFlight {
 public:
  static constexpr float kOpacity = 0.5f;
  static constexpr double kDifferenceShown = 2.5;  // seconds the difference stays on the HUD

  explicit GhostFlight(GhostTrack best) : best_(std::move(best)) {}

  // At the level's start (its scene loaded): the ghost waits at the track's start.
  void begin(World& world);
  // After every frame: the ghost to its place at the timer's time, the difference at a checkpoint.
  void afterFrame(World& world);

  // Takes the ghost and its HUD line out of the level (ghosts were turned off).
  void remove(World& world);

  // "−1.4 s" when the player is ahead of the ghost, "+0.8 s" when behind.
  static std::string differenceText(double seconds);

 private:
  void build(World& world, const AeroplaneController& plane);
  void showDifference(World& world, double seconds);

  GhostTrack best_;
  FlownLevel level_;
  Ref<SceneObject> ghost_;
  Ref<Text> difference_;
  double differenceUntil_ = 0.0;  // real seconds of the world
};

}  // namespace aloft
