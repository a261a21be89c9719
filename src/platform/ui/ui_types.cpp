/*
 * Ties each user-interface component class to the name it goes by in the type registry, which here
 * is the class's own name.
 */
#include "platform/ui/ui_types.h"

#include "platform/core/type_registry.h"
#include "platform/ui/active_switch.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/key_hint.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scene_load_button.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace aloft {

void registerUiTypes(TypeRegistry& registry) {
  // The names are written out as strings, so renaming a class does not change its registered name.
  registry.add<Button>("Button");
  registry.add<Canvas>("Canvas");
  registry.add<RectTransform>("RectTransform");
  registry.add<Text>("Text");
  registry.add<Image>("Image");
  registry.add<Slider>("Slider");
  registry.add<Scrollbar>("Scrollbar");
  registry.add<ActiveSwitch>("ActiveSwitch");
  registry.add<SceneLoadButton>("SceneLoadButton");
  registry.add<KeyHint>("KeyHint");
}

}  // namespace aloft
