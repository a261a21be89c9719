#pragma once
// Small steps every mode manager takes: write a UI text that may be unset, make an advert call
// only when the ad manager runs (the operation goes on without it), and the level-flow buttons
// whose steps are the same in every mode.

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/ui/text.h"
#include "services/advert_manager.h"

namespace aloft {

class ModeManager;
class SceneObject;
class World;

inline void setText(const Ref<Text>& text, const std::string& value) {
  if (Text* t = text.get()) t->text = value;
}

template <class Call>
void withAds(Call call) {
  if (AdvertManager* ads = AdvertManager::instance.get()) call(*ads);
}

// NEXT: time scale 1, an interstitial, the stored index + 1, then the scene again at that level,
// or the main menu once it is past the last of `levelCount` levels; the medium rectangle hides.
void goToNextLevel(World& world, std::string_view levelIndexKey, std::size_t levelCount);
// RESTART: time scale 1, an interstitial, the scene again, the medium rectangle hidden.
void restartLevel(World& world);
// MainMenu: the main menu, an interstitial, the medium rectangle hidden; the time scale is left
// for the menu to set.
void leaveToMainMenu(World& world);
// RESUME: an interstitial, the pause panel gone, normal speed, the player's sound, the flight
// screen's parts back in order, the medium rectangle hidden.
void resumeLevel(World& world, const Ref<SceneObject>& pausePanel,
                 std::initializer_list<Ref<SceneObject>> flightScreen);
// The double-coins grant, paid at most once per win of `mode`: the level's coins `earned` are
// added to the balance again, `event` is logged, the win panel shows the doubled coins and its
// double-coins button goes. A grant too early or once more logs a line and pays nothing.
void payDoubleCoins(World& world, ModeManager& mode, int& earned, std::string_view event,
                    const Ref<Text>& winCoins, const Ref<SceneObject>& doubleCoinsButton);

}  // namespace aloft
