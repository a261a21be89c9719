/*
 * Ignores anything not tagged Player, and with no Rescue manager running it starts no win and
 * leaves the helicopter active.
 */
#include "missions/game_win_three.h"

#include "missions/rescue_mode_game_manager.h"
#include "platform/physics/collider.h"

namespace aloft {

void GameWinThree::triggerEnter(Collider& other) {
  if (!other.object().compareTag("Player")) return;
  RescueModeGameManager* rescue = RescueModeGameManager::instance.get();
  if (!rescue) return;
  rescue->WinGame();
  other.object().setActive(false);
}

}  // namespace aloft
