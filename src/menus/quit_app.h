#pragma once
// Quits the game (a quit button; the platform also calls it when the application is closing).

#include "platform/core/type_registry.h"

namespace aloft {

class quitApp : public Behaviour {
 public:
  static void describe(TypeBuilder<quitApp>& type);

  void Quit();
};

}  // namespace aloft
