#pragma once
// Starts a coin run of the scene's CoinCollectScript whenever its object is activated (a win
// panel that shows its coins flying to the counter).

#include "platform/core/type_registry.h"

namespace aloft {

class CallAnimation : public Behaviour {
 public:
  void activated() override;
};

}  // namespace aloft
