/*
 * Binds each mission behaviour class to the type string that stands for it in the registry. The
 * strings are separate from the class names and some differ: SurvivalManager goes by GameManager
 * and CareerManager by GameManager2nd. Renaming a class therefore leaves its string as it is, and
 * a new behaviour needs both its include and its own add call here.
 */
#include "missions/missions_types.h"

#include "missions/airplane_select.h"
#include "missions/arrow_destroy.h"
#include "missions/balloon_pop.h"
#include "missions/call_animation.h"
#include "missions/career_finish.h"
#include "missions/career_manager.h"
#include "missions/coin_collect_script.h"
#include "missions/color_change.h"
#include "missions/fire_sound_start.h"
#include "missions/helicopter_select.h"
#include "missions/rescue_finish.h"
#include "missions/rescue_manager.h"
#include "missions/rotate_y_direction.h"
#include "missions/start_light.h"
#include "missions/survival_finish.h"
#include "missions/survival_manager.h"
#include "missions/timer.h"
#include "missions/tutorial_script.h"
#include "missions/typed_label.h"
#include "missions/typewriter_script.h"
#include "missions/win_fail_script.h"

namespace aloft {

void registerMissionTypes(TypeRegistry& registry) {
  registry.add<CareerManager>("GameManager2nd");
  registry.add<SurvivalManager>("GameManager");
  registry.add<Timer>("Timer");
  registry.add<CareerFinish>("GameWin");
  registry.add<SurvivalFinish>("GameWinTwo");
  registry.add<RescueManager>("RescueModeGameManager");
  registry.add<RescueFinish>("GameWinThree");
  registry.add<FireSoundStart>("FireSoundStart");
  registry.add<WinFailScript>("WinFailScript");
  registry.add<ArrowDestroy>("ArrowDestroy");
  // The spelling is part of the key, here as in TextDisplayy below: changing it on this side alone
  // would part the class from data that uses the string.
  registry.add<BalloonPop>("BallonPop");
  registry.add<TutorialScript>("TutorialScript");
  registry.add<CoinCollectScript>("CoinCollectScript");
  registry.add<CallAnimation>("CallAnimation");
  registry.add<ColorChange>("ColorChange");
  registry.add<TypedLabel>("TextDisplayy");
  registry.add<StartLight>("StartLight");
  registry.add<RotateYDirection>("RotateYDirection");
  registry.add<TypewriterScript>("TypewriterScript");
  registry.add<AirplaneSelect>("AirplaneSelect");
  registry.add<HelicopterSelect>("HelicopterSelect");
}

}  // namespace aloft
