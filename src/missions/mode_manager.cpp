/*
 * Each claim tests and sets its flag in one call, so repeats get false.
 */
#include "missions/mode_manager.h"

namespace aloft {

bool ModeManager::claimEnding() {
  if (ended_) return false;
  ended_ = true;
  return true;
}

bool ModeManager::claimDoubleCoins() {
  if (!won_ || doubleCoinsPaid_) return false;
  doubleCoinsPaid_ = true;
  return true;
}

}  // namespace aloft
