#pragma once
// The Survival loading panel of the main menu: after its bar, the Survival scene loads.

#include "menus/loading_bar.h"

namespace aloft {

class SurvivalLoadingPanel : public LoadingBar {
 public:
  static void describe(TypeBuilder<SurvivalLoadingPanel>& type) { describeBar(type); }

  void LoadNextSceneHome() override;
};

}  // namespace aloft
