/*
 * Copies the name at the carousel's current index into the caption once per frame, reading the
 * index from the live menu's hangar instead of keeping its own copy.
 */
#include "menus/hangar_caption.h"

#include "menus/main_menu_controller.h"
#include "platform/core/live_behaviours.h"

namespace aloft {

void HangarCaption::describe(TypeBuilder<HangarCaption>& type) {
  type.field("names", &HangarCaption::names).minimum(1);
  type.field("helicopters", &HangarCaption::helicopters);
  type.field("caption", &HangarCaption::caption).required();
}

void HangarCaption::frame() {
  const MainMenuController* menu = live<MainMenuController>(world());
  Text* text = caption.get();
  if (!menu || !text) return;
  const int i =
      helicopters ? menu->hangar.currentHelicopterIndex : menu->hangar.currentAirplaneIndex;
  // An index past the list, such as 3 with three names, blanks the caption.
  text->text = i >= 0 && i < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(i)]
                                                            : std::string();
}

}  // namespace aloft
