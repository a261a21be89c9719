/*
 * Defines the constant rows that ModeFlow holds by reference, so a row has to outlive its manager,
 * as these namespace-scope constants do. C++ wants the named fields in the order ModeRules
 * declares them. A field left out would become false, empty or a null pointer, and ModeFlow calls
 * the event pointers without a check.
 */
#include "missions/mode_rules.h"

#include "progress/keys.h"
#include "services/analytics_events.h"

namespace aloft {

// Read down a column to see one mode, across a line to see how the modes differ in one step.

const ModeRules kCareerRules = {
    .name = "Career",
    .levelIndexKey = keys::kCurrentLvlIndex,
    .unlockCounterKey = keys::kUnlocked,
    .pauseIgnoredWhilePaused = false,
    .resumeRestoresPausedState = false,
    .skipAdvert = "SkipLevelCareer",
    .skipFromSecondToLastToMenu = true,
    .nextThroughLoadingPanel = false,
    .menuSetsNormalSpeed = false,
    .skipEvent = events::rewardedSkipLevelCareer,
    .winEvent = events::winCareer,
    .failEvent = events::failCareer,
    .winLoggedAtOnce = false,
    .winPanelStopsTime = false,
    .doubleCoinsAdvert = "CareerDoubleCoins",
    .doubleCoinsHidesMRec = true,
    .doubleCoinsEvent = events::kRewardedDoubleCoinsCareer,
};

// The win event is logged in winClaimed(), before the banner, so it is recorded even if the scene
// is left before the win panel shows.
const ModeRules kSurvivalRules = {
    .name = "Survival",
    .levelIndexKey = keys::kCurrentLvlIndex2,
    .unlockCounterKey = keys::kUnlockedSurvival,
    .pauseIgnoredWhilePaused = false,
    .resumeRestoresPausedState = false,
    .skipAdvert = "SkipLevelSurvival",
    .skipFromSecondToLastToMenu = true,
    .nextThroughLoadingPanel = false,
    .menuSetsNormalSpeed = false,
    .skipEvent = events::rewardedSkipLevelSurvival,
    .winEvent = events::winSurvival,
    .failEvent = events::failSurvival,
    .winLoggedAtOnce = true,
    .winPanelStopsTime = false,
    .doubleCoinsAdvert = "SurvivalDoubleCoins",
    .doubleCoinsHidesMRec = false,
    .doubleCoinsEvent = events::kRewardedDoubleCoinsSurvival,
};

// Ignoring a second pause goes with restoring the paused state: a repeated pause() would record
// the stopped speed and hidden controls over the real ones. With 10 levels, a skip from index 8
// stores 9 and reloads to play it, where the other two rows leave for the menu.
const ModeRules kRescueRules = {
    .name = "Rescue",
    .levelIndexKey = keys::kCurrentLvlIndex3,
    .unlockCounterKey = keys::kUnlockedRecue,
    .pauseIgnoredWhilePaused = true,
    .resumeRestoresPausedState = true,
    .skipAdvert = "",
    .skipFromSecondToLastToMenu = false,
    .nextThroughLoadingPanel = true,
    .menuSetsNormalSpeed = true,
    .skipEvent = events::skipRescue,
    .winEvent = events::winRescue,
    .failEvent = events::failRescue,
    .winLoggedAtOnce = false,
    .winPanelStopsTime = true,
    .doubleCoinsAdvert = "RescueDoubleCoins",
    .doubleCoinsHidesMRec = true,
    .doubleCoinsEvent = events::kRewardedDoubleCoinsRescue,
};

}  // namespace aloft
