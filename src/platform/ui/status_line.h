#pragma once
// One line the program shows over every scene: what a live reload of the level did, or what is
// wrong with the file it read. The front-end draws it in the notice box when the progress notice
// has nothing to say (progress not being kept matters more). Whoever sets it also takes it away.

#include <string>

#include "platform/core/service.h"

namespace aloft {

class StatusLine : public Service {
 public:
  std::string text;  // empty: nothing shown
};

}  // namespace aloft
