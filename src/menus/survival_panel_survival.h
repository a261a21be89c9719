#pragma once
// The Survival loading panel of the main menu: after its bar, the Survival scene loads.

#include "menus/loading_bar.h"

namespace aloft {

class SurvivalPanelSurvival : public LoadingBar {
 public:
  static void describe(TypeBuilder<SurvivalPanelSurvival>& type) { describeBar(type); }

  void LoadNextSceneHome() override;
};

}  // namespace aloft
