#pragma once
// The splash screen's bar: after it has filled, the main menu loads.

#include "menus/loading_bar.h"

namespace aloft {

class Splash : public LoadingBar {
 public:
  static void describe(TypeBuilder<Splash>& type) { describeBar(type); }

  void LoadNextSceneHome() override;
};

}  // namespace aloft
