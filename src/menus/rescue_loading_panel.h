#pragma once
// The Rescue loading panel of the main menu: after its bar, the Rescue scene loads.

#include "menus/loading_bar.h"

namespace aloft {

class RescueLoadingPanel : public LoadingBar {
 public:
  static void describe(TypeBuilder<RescueLoadingPanel>& type) { describeBar(type); }

  void LoadNextSceneHome() override;
};

}  // namespace aloft
