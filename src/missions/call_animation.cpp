/*
 * Each activation requests another coin run, or does nothing without a registered
 * CoinCollectScript.
 */
#include "missions/call_animation.h"

#include "missions/coin_collect_script.h"

namespace aloft {

void CallAnimation::activated() {
  if (CoinCollectScript* coins = CoinCollectScript::instance.get())
    coins->StartCollectingFunction();
}

}  // namespace aloft
