#pragma once
// Starts loading a scene in the background and holds it there: the loaded scene is never switched
// to (nothing releases the hold), so only its progress can be asked for.

#include <memory>
#include <string>

#include "platform/core/scene_manager.h"
#include "platform/core/type_registry.h"

namespace aloft {

class Loading : public Behaviour {
 public:
  static void describe(TypeBuilder<Loading>& type);

  std::string sceneToLoad = "level1";
  std::shared_ptr<AsyncLoad> async;  // the load started at initialisation

  void initialise() override;
  void _Loading();

  float progress() const { return progress_; }

 private:
  float progress_ = 0.0f;
};

}  // namespace aloft
