/*
 * On each activation asks the live CoinCollectScript for a run; without one nothing happens.
 */
#include "missions/call_animation.h"

#include "missions/coin_collect_script.h"
#include "platform/core/live_behaviours.h"

namespace aloft {

void CallAnimation::activated() {
  if (CoinCollectScript* coins = live<CoinCollectScript>(world())) coins->StartCollectingFunction();
}

}  // namespace aloft
