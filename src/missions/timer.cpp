/*
 * Each frame moves the elapsed time from time to timeSpent and rewrites the texts. Running out
 * goes through GameOver(), an outside stop through TimeStop(); both set gameOver, which ends
 * counting, and copy the time spent to the panels.
 */
#include "missions/timer.h"

#include "missions/mode_manager.h"
#include "missions/running_mode.h"
#include "missions/time_format.h"
#include "platform/core/live_behaviours.h"
#include "platform/core/world.h"

namespace aloft {

void Timer::describe(TypeBuilder<Timer>& type) {
  type.field("timerText", &Timer::timerText).required();
  type.field("time", &Timer::time);
  type.field("winPanelTimeText", &Timer::winPanelTimeText);
  type.field("failPanelTimeText", &Timer::failPanelTimeText);
  type.operation("TimeStop", &Timer::TimeStop);
}

void Timer::frame() {
  if (gameOver) return;
  // Unscaled, so 2x or 3x speed does not drain the level time faster.
  const auto dt = static_cast<float>(world().time().unscaledDeltaTime());
  time -= dt;
  timeSpent += dt;
  if (time <= 0.0f) {
    // Clamped so the display ends on 00:00; timeSpent still keeps the whole last frame.
    time = 0.0f;
    GameOver();
  }
  UpdateTimerDisplay();
}

void Timer::GameOver() {
  gameOver = true;
  if (Text* text = timerText.get()) text->object().setActive(false);
  DisplayTimeOnPanels();
  // The Rescue mode manager fails its level here; Career and Survival levels go on.
  if (ModeManager* mode = runningMode(world())) mode->countdownRanOut();
}

void Timer::UpdateTimerDisplay() {
  if (Text* text = timerText.get()) text->text = formatMinutesSeconds(time);
  if (ModeManager* mode = runningMode(world()))
    if (Text* winTime = mode->timerWinTimeText()) winTime->text = formatMinutesSeconds(timeSpent);
}

void Timer::DisplayTimeOnPanels() {
  world().log().writef("{}", timeSpent);
  const std::string text = formatMinutesSeconds(timeSpent);
  if (Text* win = winPanelTimeText.get()) win->text = text;
  if (Text* fail = failPanelTimeText.get()) fail->text = text;
}

// Unlike GameOver(), this leaves the countdown text visible and does not call countdownRanOut().
void Timer::TimeStop() {
  gameOver = true;
  DisplayTimeOnPanels();
}

}  // namespace aloft
