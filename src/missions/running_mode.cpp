/*
 * Tests the three instance handles afresh on each call and returns the first one set, so no
 * pointer is kept between scenes.
 */
#include "missions/running_mode.h"

#include "missions/game_manager.h"
#include "missions/game_manager_2nd.h"
#include "missions/rescue_mode_game_manager.h"

namespace aloft {

ModeManager* runningMode() {
  if (GameManager2nd* career = GameManager2nd::instance.get()) return career;
  if (GameManager* survival = GameManager::instance.get()) return survival;
  if (RescueModeGameManager* rescue = RescueModeGameManager::instance.get()) return rescue;
  return nullptr;
}

}  // namespace aloft
