#pragma once
// What sets the three modes apart in the level flow they share (mode_flow.h): one row per mode, so
// the differences read at a glance. Every step not decided here is the same in every mode.

#include <string>
#include <string_view>

namespace aloft {

struct ModeRules {
  std::string_view name;              // "Career", for log lines
  std::string_view levelIndexKey;     // the stored 0-based level index
  std::string_view unlockCounterKey;  // raised by a win and by a skip

  // Pause and resume.
  bool pauseIgnoredWhilePaused;    // a second pause, or a resume with no pause, does nothing
  bool resumeRestoresPausedState;  // resume gives back the speed and flight controls the pause
                                   // found; otherwise normal speed and the whole flight screen

  // Skip, next, menu.
  std::string_view skipAdvert;      // the rewarded advert a skip waits for; empty: skip is free
  bool skipFromSecondToLastToMenu;  // skipping the second-to-last level leaves for the menu
  bool nextThroughLoadingPanel;     // next shows the loading panel, whose bar loads the level
  bool menuSetsNormalSpeed;         // leaving for the menu sets normal speed first
  std::string (*skipEvent)(int levelIndex);  // logged with the index before the skip

  // Endings.
  std::string (*winEvent)(int levelIndex);
  std::string (*failEvent)(int levelIndex);
  bool winLoggedAtOnce;    // the win event is logged as the win starts, not at the panel
  bool winPanelStopsTime;  // the game stands still behind the win panel
  std::string_view doubleCoinsAdvert;  // the rewarded advert that doubles the level's coins
  bool doubleCoinsHidesMRec;           // asking for it hides the medium rectangle
  std::string_view doubleCoinsEvent;   // logged when the doubled coins are paid
};

extern const ModeRules kCareerRules;
extern const ModeRules kSurvivalRules;
extern const ModeRules kRescueRules;

}  // namespace aloft
