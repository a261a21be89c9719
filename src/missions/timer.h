#pragma once
// The level timer on the timer bar: counts the level time down and the time spent up, in real
// time, while its object is active. When the time runs out it stops for good and hides its text;
// only the Rescue mode manager is told (it fails the level).

#include "platform/core/live_behaviours.h"
#include "platform/core/type_registry.h"
#include "platform/ui/text.h"

namespace aloft {

class Timer : public Behaviour {
 public:
  static void describe(TypeBuilder<Timer>& type);

  Ref<Text> timerText;          // the countdown on the flight screen
  float time = 0.0f;            // seconds left; set by the mode manager at level start
  Ref<Text> winPanelTimeText;   // optional
  Ref<Text> failPanelTimeText;  // optional
  float timeSpent = 0.0f;       // real seconds counted since the timer started
  bool gameOver = false;        // stopped; never cleared

  void TimeStop();

  void created() override { LiveBehaviours::of(world()).publish(*this); }
  void destroyed() override { LiveBehaviours::of(world()).withdraw(*this); }
  void initialise() override { timeSpent = 0.0f; }
  void frame() override;

 private:
  void GameOver();
  void UpdateTimerDisplay();
  void DisplayTimeOnPanels();
};

}  // namespace aloft
