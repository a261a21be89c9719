/*
 * Exposes one operation, "Quit", which hands the world to the device layer to quit.
 */
#include "menus/quit_button.h"

#include "platform/core/world.h"
#include "platform/device/device.h"

namespace aloft {

void QuitButton::describe(TypeBuilder<QuitButton>& type) {
  type.operation("Quit", &QuitButton::Quit);
}

void QuitButton::Quit() {
  world().device().quit(world());
}

}  // namespace aloft
