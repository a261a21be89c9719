#include "platform/ui/click_queue.h"

#include "platform/ads/ads.h"
#include "platform/core/input_tap.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/pointer_dispatch.h"

namespace aloft {

bool ClickQueue::poll(World& world) {
  if (pending_.empty()) return false;
  // A full-screen advert covers the game: the click waits until it is gone. The script stands in
  // for the player, so once the countdown has run out it closes the advert, as a person would.
  if (const auto advert = world.ads().screen().fullscreen) {
    if (advert->secondsLeft <= 0.0) {
      world.ads().closeAdvert();
      reportAct(world, InputTap::Act::AdvertClosed);
    }
    return false;
  }
  SceneObject* object = world.findPath(pending_.front());
  if (!object || !object->activeInHierarchy()) return false;
  Button* button = object->component<Button>();
  if (!button || !button->clickable()) return false;
  const std::string path = std::move(pending_.front());
  pending_.pop_front();
  PointerDispatch::press(world, *button, path);
  return true;
}

}  // namespace aloft
