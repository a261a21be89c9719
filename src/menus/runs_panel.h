#pragma once
// The list of a level's kept runs, to pick one to watch: the best first, then the last few, the
// newest first, each a finger-sized row that says how it went ("WON · 48.1 s", "+120 coins ·
// 5 min ago") and plays it when pressed. A level grid opens it for one of its levels, with PLAY
// (level_runs.h); a win or fail panel opens it for the level just flown, whose run, once
// watched, restarts the level as WATCH LAST does.

#include <glm/glm.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "menus/run_watching.h"
#include "platform/core/type_registry.h"
#include "platform/ui/text.h"

namespace aloft {

class RunsPanel : public Behaviour {
 public:
  static void describe(TypeBuilder<RunsPanel>& type);

  Ref<Text> title;
  std::vector<Ref<SceneObject>> rows;  // row i shows run i of the list, while there is one
  Ref<SceneObject> play;               // shown only when the opener can start the level
  // The card the rows stand on, which is as tall as its rows need: sideways the rows stand
  // `columns` to a line, upright one; a line takes `linePitch` units of the card's height.
  Ref<SceneObject> card;
  int columns = 2;
  float linePitch = 106.0f;

  // The level `level` of `scene`, headed `heading` ("LEVEL 3"); a watched run comes back to
  // `returnTo` (the path of what asked, run_watching.h), and PLAY calls `startLevel`.
  void openFor(const std::string& scene, int level, const std::string& heading,
               const std::string& returnTo, std::function<void()> startLevel);

  void Open();  // the level last flown, from its win or fail panel
  void Watch(int row);
  void Play();
  void Close();

 private:
  void show(const std::string& heading);
  void fillRow(SceneObject& row, const RunWatching::Run& run, std::int64_t now);
  void fitCard();

  std::string scene_;  // "" and -1: the level last flown
  int level_ = -1;
  std::string returnTo_;
  std::function<void()> startLevel_;
  std::vector<RunWatching::Run> runs_;                   // as the rows show them
  std::optional<glm::vec2> fullSize_, fullUprightSize_;  // the card's, for every row
};

}  // namespace aloft
