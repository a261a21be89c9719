#pragma once
// The level grid of the flow that keeps its progress in Preferences: level buttons with a lock
// mark ("_lock") and a mission text ("Text") each; the unlock counter is
// Preferences.UnlockLevel, and a chosen level goes to the scene "Gun_Selection".

#include <string>
#include <vector>

#include "platform/core/type_registry.h"
#include "platform/ui/button.h"

namespace aloft {

class LevelSelection : public Behaviour {
 public:
  static void describe(TypeBuilder<LevelSelection>& type);
  static constexpr int kOpenedByOffer = 10;  // Unlocked_Levels opens buttons 0 to 10

  std::vector<Ref<Button>> Levels;
  std::vector<std::string> missions1, missions2, missions3, missions4;  // per chapter

  void PressLevel(int levelNo);
  void Unlocked_Levels();

  void activated() override;
  void initialise() override;

 private:
  void showLocks();
  const std::vector<std::string>* chapterTexts() const;
};

}  // namespace aloft
