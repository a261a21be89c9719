#pragma once
// Scenes by name and build index, from the build list in the assets folder ("scenes.json").
// A load, a reload or the activation of an asynchronous load takes effect at the end of the frame:
// every object but the survivor is destroyed, then the new scene is built and started. A scene
// that is not in the build list, or whose file is faulty, is logged and the current scene stays.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/scene_file.h"

namespace aloft {

class World;

struct SceneEntry {
  std::string name;
  int index = 0;
  std::string file;  // relative to the assets folder
};

// The progress of a load started with loadAsync. Its activation may be held: the scene is read at
// the next end of frame (progress 0.9) and only replaces the current one once activation is
// allowed.
class AsyncLoad {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool failed() const { return failed_; }
  bool allowActivation = true;
  const std::string& sceneName() const { return name_; }

 private:
  friend class SceneManager;
  std::string name_;
  float progress_ = 0.0f;
  bool done_ = false;
  bool failed_ = false;
  std::optional<StagedScene> staged_;
  int index_ = -1;
};

class SceneManager {
 public:
  explicit SceneManager(World& world);
  ~SceneManager();

  // Where scene files are read from. Resets the file cache.
  void setAssets(std::filesystem::path assetsDir);
  const std::filesystem::path& assets() const { return assetsDir_; }
  // Reads "scenes.json" of the assets folder. Returns "" or the error.
  std::string readBuildList();
  // Sets the build list directly (tests). Returns "" or the error (duplicate names or indices).
  std::string setBuildList(std::vector<SceneEntry> scenes);
  const std::vector<SceneEntry>& buildList() const { return scenes_; }
  const SceneEntry* find(std::string_view name) const;
  const SceneEntry* find(int index) const;

  // Builds a scene at once (start-up). Returns "" or the error; nothing is built on an error.
  std::string loadNow(std::string_view name);
  // Reads and checks a scene file without building it into the world.
  std::string check(std::string_view name);

  void load(std::string_view name);
  void load(int buildIndex);
  void reload();
  std::shared_ptr<AsyncLoad> loadAsync(std::string_view name);
  std::shared_ptr<AsyncLoad> loadAsync(int buildIndex);

  const std::string& currentName() const { return currentName_; }
  int currentIndex() const { return currentIndex_; }
  std::uint64_t loadsCompleted() const { return loads_; }
  // The files the current scene was built from, as they were read.
  const FilesRead& currentFiles() const { return currentFiles_; }
  // Why the last scene asked for could not be built ("Scene \"Level\" could not be loaded:
  // file:line:column: what"), until a scene is built; "" when none failed.
  const std::string& loadFailure() const { return failure_; }

  // Runs after every scene is built (the store checkpoints there, for instance).
  void addLoadListener(std::function<void(const SceneEntry&)> listener);

  SceneReader& reader() { return *reader_; }
  void endOfFrame();

 private:
  void activate(const SceneEntry& entry, StagedScene staged);
  void refuseUnknown(std::string_view what);
  void fail(const SceneEntry& entry, const std::string& error);

  World& world_;
  std::filesystem::path assetsDir_;
  std::unique_ptr<SceneReader> reader_;
  std::vector<SceneEntry> scenes_;
  std::vector<std::function<void(const SceneEntry&)>> listeners_;
  std::optional<int> pending_;  // build index of the scene to load at the end of this frame
  std::vector<std::shared_ptr<AsyncLoad>> async_;
  std::string currentName_;
  int currentIndex_ = -1;
  FilesRead currentFiles_;
  std::uint64_t loads_ = 0;
  std::string failure_;
};

}  // namespace aloft
