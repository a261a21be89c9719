/*
 * Gathers what scene files can name into one registry. The game's content goes in first, then each
 * module adds its own component types through its own function, and last come the components that
 * belong to this folder and have no such function. A new module needs its call here before a scene
 * can use its types.
 */
#include "game/game_types.h"

#include "flight/flight_types.h"
#include "flightschool/flightschool_types.h"
#include "game/controls_screen.h"
#include "game/crash_sensor.h"
#include "game/flight_instruments.h"
#include "game/game_content.h"
#include "game/save_chooser.h"
#include "game/settings_screen.h"
#include "game/solid_scenery.h"
#include "game/watch_button.h"
#include "menus/menus_types.h"
#include "missions/missions_types.h"
#include "platform/audio/audio_types.h"
#include "platform/core/type_registry.h"
#include "platform/input/input_types.h"
#include "platform/physics/physics_types.h"
#include "platform/render/render_types.h"
#include "platform/rigs/rig_types.h"
#include "platform/ui/ui_types.h"
#include "services/services_types.h"

namespace aloft {

void registerAllTypes(TypeRegistry& registry) {
  registerGameContent(registry);
  registerUiTypes(registry);
  registerRenderTypes(registry);
  registerAudioTypes(registry);
  registerServicesTypes(registry);
  registerMissionTypes(registry);
  registerMenuTypes(registry);
  registerPhysicsTypes(registry);
  registerInputTypes(registry);
  registerRigTypes(registry);
  registerFlightTypes(registry);
  registerFlightSchoolTypes(registry);
  // The text is the name scene files use, apart from the class's own name: renaming the class is
  // harmless to scenes as long as the text stays.
  registry.add<FlightInstruments>("FlightInstruments");
  registry.add<SettingsScreen>("SettingsScreen");
  registry.add<ControlsScreen>("ControlsScreen");
  registry.add<SaveChooser>("SaveChooser");
  registry.add<SolidScenery>("SolidScenery");
  registry.add<CrashSensor>("CrashSensor");
  registry.add<WatchButton>("WatchButton");
}

}  // namespace aloft
