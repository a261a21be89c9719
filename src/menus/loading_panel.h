#pragma once
// The Career loading panel of the main menu: after its bar, the Career scene loads.

#include "menus/loading_bar.h"

namespace aloft {

class LoadingPanel : public LoadingBar {
 public:
  static void describe(TypeBuilder<LoadingPanel>& type) { describeBar(type); }

  void LoadNextSceneHome() override;
};

}  // namespace aloft
