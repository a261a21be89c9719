#pragma once
// The level flow the three modes (Career, Survival, Rescue) share, written once: pause and resume,
// the game speeds, skip, next, restart, the way to the menu, the double-coins offer, and the win
// and fail endings. What differs between the modes is a row of ModeRules (mode_rules.h) and the
// scene objects each mode hands over in parts(); a mode's own steps (its intro, its cut scenes)
// stay in its manager.
//
// The endings, in order:
//   win:  claim the level's ending; the mode's startWin() (by default the banner at once, else a
//         cut scene that ends in winEnding()); the victory banner for 3.2 s of real time; the win
//         event (unless logged at once), the coins earned, the unlock counter; the win panel.
//   fail: claim the level's ending; the level's sounds stop, normal speed, the flight screen
//         goes; the defeat banner for 3.2 s of real time; the fail event, the coin and time texts;
//         the fail panel over a stopped game.
// GameFail() is the one way into a fail: triggers, the level timer and crashes all call it.

#include <string>
#include <vector>

#include "missions/mode_manager.h"
#include "missions/mode_rules.h"
#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/live_behaviours.h"
#include "platform/ui/text.h"
#include "services/advert_manager.h"

namespace aloft {

class Timer;

inline void setText(const Ref<Text>& text, const std::string& value) {
  if (Text* t = text.get()) t->text = value;
}

// An advert call made only while the ad manager runs; the operation goes on without it.
template <class Call>
void withAds(World& world, Call call) {
  if (AdvertManager* ads = live<AdvertManager>(world)) call(*ads);
}

inline bool showing(const Ref<SceneObject>& object) {
  return object && object->activeInHierarchy();
}

class ModeFlow : public Behaviour, public ModeManager {
 public:
  // The scene objects the shared steps switch; each mode fills them from its own fields.
  struct Parts {
    std::size_t levelCount = 0;
    Ref<SceneObject> pausePanel;
    Ref<SceneObject> winPanel;
    Ref<SceneObject> failPanel;
    Ref<SceneObject> loadingPanel;    // for next through the loading panel
    Ref<SceneObject> flightControls;  // given back by a resume that restores the paused state
    Ref<SceneObject> bannerBackdrop;  // behind the victory and defeat banners
    Ref<SceneObject> victoryBanner;
    Ref<SceneObject> defeatBanner;
    Ref<SceneObject> music;                    // the level's music object, off under the end panels
    Ref<SceneObject> timerBar;                 // carries the level Timer
    Ref<SceneObject> doubleCoinsButton;        // goes once the doubled coins are paid
    std::vector<Ref<SceneObject>> pauseHides;  // hidden by a pause
    std::vector<Ref<SceneObject>> resumeShows;    // shown again by a resume (not restoring)
    std::vector<Ref<SceneObject>> winHides;       // hidden as the win starts
    std::vector<Ref<SceneObject>> winPanelHides;  // hidden as the win panel shows
    std::vector<Ref<SceneObject>> failHides;      // hidden as the fail starts
    std::vector<Ref<AudioSource>> endingStops;    // stopped as either ending starts
    Ref<Text> winCoins;
    Ref<Text> winTime;      // optional: the time spent, written as the win panel shows
    Ref<Text> failCoins;    // the fail panel's coins: the stored balance...
    Ref<Text> flightCoins;  // ...or, when set, a copy of this in-flight counter
    Ref<Text> failTime;
  };

  explicit ModeFlow(const ModeRules& rules) : rules_(rules) {}

  const ModeRules& rules() const { return rules_; }
  virtual Parts parts() const = 0;

  void pause();
  void resume();
  void playAtNormalSpeed();
  void askForSpeed(int times);  // 2 or 3: a rewarded advert grants it
  void skip();
  void skipGranted();  // the skip's advert has paid (or the skip is free)
  void next();
  void restart();
  void leaveToMenu();
  void askForDoubleCoins();
  void doubleCoinsGranted();

  void win();
  // The rest of a win whose ending a finish volume has claimed (it played its own cut scene).
  void winClaimed();
  void GameFail() final;

  // The coins read at set-up; after the win, the coins earned in the level.
  int coinsAtStartOrEarned() const { return coins_; }

 protected:
  int levelIndex();
  // True for an index with a layout; otherwise logs and leaves for the menu.
  bool levelIndexIsValid(int index);
  const Timer* levelTimer() const;
  // The mode's first steps of a win; by default the banner and panel follow at once.
  virtual void startWin();
  // The banner, then the win panel; a mode's cut scene awaits this at its end.
  Routine winEnding();

  int coins_ = 0;

 private:
  Routine banner(Ref<SceneObject> which);
  Routine failEnding();
  void showWinPanel();

  const ModeRules& rules_;
  double speedBeforePause_ = 1.0;
  bool controlsBeforePause_ = false;
};

}  // namespace aloft
