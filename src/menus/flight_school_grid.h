#pragma once
// The flight-school grid: twenty lesson buttons named "1" to "20", the coin balance, and the lock
// overlays, which follow the Career unlock counter "Unlocked". A lesson is handed to the lesson
// scene through the world's SelectedLesson. A shown overlay also makes the button under it
// not interactable, so a locked lesson cannot be started. A lesson flown before opens the list of
// its kept runs (runs_panel.h), with PLAY, instead of starting at once; a run watched from it
// comes back to this grid.

#include <string>
#include <vector>

#include "menus/runs_panel.h"
#include "platform/core/live_behaviours.h"
#include "platform/core/type_registry.h"
#include "platform/ui/text.h"

namespace aloft {

class FlightSchoolGrid : public Behaviour {
 public:
  static void describe(TypeBuilder<FlightSchoolGrid>& type);

  Ref<Text> CoinText;
  Ref<SceneObject> loadingPanel;
  std::vector<Ref<SceneObject>> lessonLockOverlays;  // overlay i covers the button of lesson i + 1
  Ref<RunsPanel> runs;                               // a lesson's kept runs, over the grid
  std::vector<Ref<SceneObject>> marks;               // mark i shows while lesson i + 1 keeps a run

  void ButtonClick(const std::string& btnname);
  void bckbtnlvl();
  void WatchAdToGet500Coins();
  void WatchAdAllLevelUnlocked();
  void UnlockAllLevel() {}
  void Get500CoinsAds() {}

  void created() override;
  void initialise() override;
  void destroyed() override;

 private:
  void showOverlay(std::size_t i, bool locked);
  void showCoins();
  bool offerRuns(int lesson);
  void showMarks();
  void startLesson(int lesson);
};

}  // namespace aloft
