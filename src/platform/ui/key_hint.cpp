/*
 * Switches the text and image on its own object, whichever exist, on or off together at each frame
 * call.
 */
#include "platform/ui/key_hint.h"

#include "platform/core/world.h"
#include "platform/input/input_devices.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace aloft {

void KeyHint::describe(TypeBuilder<KeyHint>&) {}

void KeyHint::frame() {
  const InputDevices* devices = world().findService<InputDevices>();
  // Without an InputDevices service the hint stays shown.
  const bool shown = !(devices && devices->touchOnly());
  if (Text* text = object().component<Text>()) text->setEnabled(shown);
  if (Image* plate = object().component<Image>()) plate->setEnabled(shown);
}

}  // namespace aloft
