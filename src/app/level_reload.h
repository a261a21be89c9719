#pragma once
// Live reload of the level being flown, for a level's author at a desktop window (the browser
// build has no files to edit, so it never makes one). Every kPollSeconds of real time the files
// the scene was built from (its scene file and every prefab file it uses) are looked at, by their
// modification time and size; when one changed, the scene is read again with every check of the
// loader, beside the live one, and then:
//
//   - it has a fault: the level flown stays as it was, and the status line shows the fault at its
//     file, line and column until a later change mends it;
//   - only the flown level's own part changed (its node of the scene file, or prefab files that
//     nothing else of the scene uses): the level is rebuilt in place. The aircraft, the mode's
//     manager, the level timer and the screens are not part of it, so the aircraft keeps its pose
//     and speed and the level its clock; the coins earned are in the progress already. What the
//     run used up (a checkpoint collected, a balloon popped, an arrow passed) stays used up where
//     the new layout still has it: whatever the run destroyed, switched on or off in the level is
//     destroyed, switched on or off in the new one, found by its path of names. Then, when the
//     new layout puts solid matter where the old one had none, within kReach units of the
//     aircraft's centre along the three axes or straight over it, the aircraft's place is gone
//     and the level restarts from its start;
//   - anything else of the scene changed (the world around the levels, the aircraft, the screens,
//     the level times, a prefab the level shares with them): keeping the run makes no sense, and
//     the level restarts from its start as its Restart button does (without the advert);
//   - nothing the flown level is built from changed: nothing is rebuilt.
//
// Each outcome shows a line for kNoticeSeconds. A reload never writes the progress. A run that was
// reloaded cannot be replayed, so the program drops the level's kept run and ends a --record
// recording at the reload.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/scene_file.h"

namespace aloft {

class World;
class SceneObject;

class LevelReload {
 public:
  static constexpr double kPollSeconds = 0.25;   // real seconds between looks at the files
  static constexpr double kNoticeSeconds = 4.0;  // real seconds a reload's line shows
  static constexpr float kReach = 15.0f;         // units around the aircraft that must stay clear

  enum class Outcome {
    None,       // nothing changed on disk
    Refused,    // a file has a fault; the level stays
    Unchanged,  // the files changed, but nothing the flown level is built from
    Kept,       // the level was rebuilt in place around the aircraft
    Restarted,  // the level restarted from its start
  };

  // Follows every scene the world loads from now on.
  explicit LevelReload(World& world);

  // After every frame: looks at the files when it is time, and reloads.
  Outcome afterFrame();
  // The fault shown while the files have one, else "".
  const std::string& fault() const { return fault_; }

 private:
  // A path of names from the level's root; each step is a name and which of the siblings of that
  // name it is.
  using Path = std::vector<std::pair<std::string, std::size_t>>;
  struct Built {
    Path path;
    bool active = true;
  };

  void sceneLoaded();
  void watch(const std::string& file, const FileStamp& stamp);
  bool filesChanged();
  Outcome reload();
  Outcome refuse(const std::string& error);
  Outcome rebuildInPlace(SceneObject& level, StagedScene& staged, const std::string& changedFiles);
  Outcome restart(const std::string& why);
  static std::vector<Built> builtOf(const SceneObject& level);
  void carryUsedUp(const SceneObject& level, SceneObject& replacement);
  void say(std::string line);

  World& world_;
  double nextLook_ = 0.0;
  FilesRead files_;  // as the live level was built from them
  // Each file looked at, by its path inside the assets folder, with its whole path made once (a
  // look allocates nothing) and its stamp as last seen.
  struct Watched {
    std::filesystem::path path;
    FileStamp stamp;
  };
  std::map<std::string, Watched> watched_;
  std::vector<Built> built_;   // the flown level's objects as built
  double noticeUntil_ = -1.0;  // real time the line goes; -1: none shown
  std::string fault_;
};

}  // namespace aloft
