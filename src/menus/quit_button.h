#pragma once
// Quits the game (a quit button; the platform also calls it when the application is closing).

#include "platform/core/type_registry.h"

namespace aloft {

class QuitButton : public Behaviour {
 public:
  static void describe(TypeBuilder<QuitButton>& type);

  void Quit();
};

}  // namespace aloft
