#include "missions/running_mode.h"

#include "missions/career_manager.h"
#include "missions/rescue_manager.h"
#include "missions/survival_manager.h"

namespace aloft {

ModeManager* runningMode() {
  if (CareerManager* career = CareerManager::instance.get()) return career;
  if (SurvivalManager* survival = SurvivalManager::instance.get()) return survival;
  if (RescueManager* rescue = RescueManager::instance.get()) return rescue;
  return nullptr;
}

}  // namespace aloft
