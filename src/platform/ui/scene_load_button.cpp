/*
 * Offers `LoadScene` as a named operation, which passes the scene name on to the world's scene
 * manager.
 */
#include "platform/ui/scene_load_button.h"

#include "platform/core/scene_manager.h"
#include "platform/core/world.h"

namespace aloft {

void SceneLoadButton::describe(TypeBuilder<SceneLoadButton>& type) {
  type.operation("LoadScene", &SceneLoadButton::LoadScene);
}

void SceneLoadButton::LoadScene(const std::string& sceneName) {
  world().scenes().load(sceneName);
}

}  // namespace aloft
