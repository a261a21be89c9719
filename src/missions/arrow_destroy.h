#pragma once
// A guide arrow: flying through it removes the arrow with everything under the same parent.

#include "platform/core/type_registry.h"

namespace aloft {

class ArrowDestroy : public Behaviour {
 public:
  void triggerEnter(Collider& other) override;
};

}  // namespace aloft
