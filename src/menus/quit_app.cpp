/*
 * Exposes one operation that passes the world to the device, which ends the game.
 */
#include "menus/quit_app.h"

#include "platform/core/world.h"
#include "platform/device/device.h"

namespace aloft {

void quitApp::describe(TypeBuilder<quitApp>& type) {
  type.operation("Quit", &quitApp::Quit);
}

void quitApp::Quit() {
  world().device().quit(world());
}

}  // namespace aloft
