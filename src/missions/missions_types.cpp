/*
 * Ties the type names the scene loader uses to the mission classes, one add call per class.
 */
#include "missions/missions_types.h"

#include "missions/arrow_destroy.h"
#include "missions/ballon_pop.h"
#include "missions/call_animation.h"
#include "missions/coin_collect_script.h"
#include "missions/color_change.h"
#include "missions/fire_sound_start.h"
#include "missions/game_manager.h"
#include "missions/game_manager_2nd.h"
#include "missions/game_win.h"
#include "missions/game_win_three.h"
#include "missions/game_win_two.h"
#include "missions/rescue_mode_game_manager.h"
#include "missions/rotate_y_direction.h"
#include "missions/start_light.h"
#include "missions/text_displayy.h"
#include "missions/timer.h"
#include "missions/tutorial_script.h"
#include "missions/typewriter_script.h"
#include "missions/win_fail_script.h"

namespace aloft {

// A new mission behaviour needs its include and a line here before the loader can make it by name.
// The name is a separate string, so renaming a class should leave the string alone if existing
// scenes are to load. ModeManager is left out because it is abstract; the concrete managers are
// added instead.
void registerMissionTypes(TypeRegistry& registry) {
  registry.add<GameManager2nd>("GameManager2nd");
  registry.add<GameManager>("GameManager");
  registry.add<Timer>("Timer");
  registry.add<GameWin>("GameWin");
  registry.add<GameWinTwo>("GameWinTwo");
  registry.add<RescueModeGameManager>("RescueModeGameManager");
  registry.add<GameWinThree>("GameWinThree");
  registry.add<FireSoundStart>("FireSoundStart");
  registry.add<WinFailScript>("WinFailScript");
  registry.add<ArrowDestroy>("ArrowDestroy");
  registry.add<BallonPop>("BallonPop");
  registry.add<TutorialScript>("TutorialScript");
  registry.add<CoinCollectScript>("CoinCollectScript");
  registry.add<CallAnimation>("CallAnimation");
  registry.add<ColorChange>("ColorChange");
  registry.add<TextDisplayy>("TextDisplayy");
  registry.add<StartLight>("StartLight");
  registry.add<RotateYDirection>("RotateYDirection");
  registry.add<TypewriterScript>("TypewriterScript");
}

}  // namespace aloft
