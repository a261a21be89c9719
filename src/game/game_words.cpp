/*
 * Replaces the runtime's back button names and progress notices with the game's own; both are
 * assigned whole, so nothing set earlier survives.
 */
#include "game/game_words.h"

#include "platform/core/type_registry.h"
#include "platform/ui/progress_notice.h"
#include "platform/ui/ui_focus.h"

namespace aloft {

void addGameWords(TypeRegistry& registry) {
  registry.content<BackButtonNames>().names = {"Back", "Close", "Resume"};
  // The designators have to keep the order in which ProgressNoticeTexts declares its fields, or
  // this doesn't compile.
  registry.content<ProgressNoticeTexts>() = {
      .readOnly =
          "Saved progress loaded, but new progress can't be saved\n"
          "(the data folder is read-only)",
      .inUse =
          "Another copy of the game is using your saved progress\n"
          "Coins and levels won here won't be saved",
      .notKept =
          "Progress can't be saved\n"
          "Your coins and levels this session will be lost",
      .failing =
          "Progress can't be saved right now\n"
          "Your coins and levels this session may be lost",
  };
}

}  // namespace aloft
