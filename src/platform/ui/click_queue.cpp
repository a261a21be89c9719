#include "platform/ui/click_queue.h"

#include "platform/core/world.h"
#include "platform/ui/button.h"

namespace aloft {

bool ClickQueue::poll(World& world) {
  if (pending_.empty()) return false;
  SceneObject* object = world.findPath(pending_.front());
  if (!object || !object->activeInHierarchy()) return false;
  Button* button = object->component<Button>();
  if (!button || !button->clickable()) return false;
  world.log().writef("Click {}", pending_.front());
  pending_.pop_front();
  button->click();
  return true;
}

}  // namespace aloft
