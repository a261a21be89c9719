/*
 * Turns each named request into a new scale on the world's Time, which holds the current value;
 * only the scale found by freeze() is kept here. The service is made on the first call to of().
 */
#include "platform/core/game_speed.h"

#include "platform/core/assertion.h"
#include "platform/core/time.h"
#include "platform/core/world.h"

namespace aloft {

GameSpeed& GameSpeed::of(World& world) {
  if (GameSpeed* found = world.findService<GameSpeed>()) return *found;
  return world.installService(std::make_unique<GameSpeed>(world.time()));
}

void GameSpeed::normal() {
  time_.setTimeScale(1.0);
}

double GameSpeed::stop() {
  // Read before the write, or the caller would get 0 back.
  const double before = time_.timeScale();
  time_.setTimeScale(0.0);
  return before;
}

void GameSpeed::resumeAt(double scale) {
  time_.setTimeScale(scale);
}

void GameSpeed::speedUp(int times) {
  ALOFT_ASSERT(times == 2 || times == 3, "the player speeds the game up 2x or 3x");
  time_.setTimeScale(static_cast<double>(times));
}

void GameSpeed::slowMotion(double factor) {
  ALOFT_ASSERT(factor > 0.0 && factor < 1.0, "slow motion is slower than normal and not stopped");
  time_.setTimeScale(factor);
}

void GameSpeed::freeze() {
  // At 2x this keeps 2.0 for thaw().
  scaleBeforeFreeze_ = time_.timeScale();
  time_.setTimeScale(0.0);
}

void GameSpeed::thaw() {
  // Overrides any request made since freeze(); with no freeze before it, sets 1.0.
  time_.setTimeScale(scaleBeforeFreeze_);
}

double GameSpeed::scale() const {
  return time_.timeScale();
}

}  // namespace aloft
