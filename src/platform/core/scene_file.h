#pragma once
// Reading scene and prefab files (JSON, "format": 1). Everything is checked before anything is
// built into the live scene: a file is read, its prefabs expanded and every component, field,
// reference and click list bound into staged objects that are not yet part of the world. The first
// fault ends the load with one message "file:place: what is wrong", where the place is a JSON
// pointer, or a line and column for text that is not JSON, and the staged objects are dropped.
//
// Scene file:   {"format": 1, "objects": [object, ...]}
// Prefab file:  {"format": 1, "root": object}
// Object:       {"name", "tag", "active", "position": [x,y,z], "rotation": [x,y,z] (degrees),
//                "scale": [x,y,z] or s, "components": [{"type": T, "enabled": b, field: value}],
//                "children": [object, ...]}
// Instance:     {"prefab": "prefabs/ring.json", object keys that replace the prefab root's,
//                "overrides": {"Child/Path#Type": {field: value}, "Child/Path": {object keys}}}
// Course:       {"name": ..., "course": {"prefab": path, "waypoints": [[x,y,z], ...],
//                "itemName": "Ring"}} — one instance per waypoint, each facing the next one.
// Every object of the format takes only the keys above (and "comment"); a key given twice, a
// non-finite or far-off coordinate and a vanishing scale are errors too.
// References:   "/Root/Child#Type" from the scene's roots (in a prefab: from the prefab's root),
//               "./Child" or "../Sibling" from the object that holds the field, "." itself.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/file_text.h"
#include "platform/core/json_text.h"
#include "platform/core/type_registry.h"

namespace aloft {

class World;
class SceneObject;

// A file as a load read it: its parsed text and the stamp the file had then.
struct ReadFile {
  std::shared_ptr<const Json> json;  // null for a file that could not be read or parsed
  FileStamp stamp;
};
using FilesRead = std::map<std::string, ReadFile>;  // by path inside the assets folder

struct StagedScene {
  std::vector<std::unique_ptr<SceneObject>> roots;
  std::string error;  // empty when the file was read and bound without fault
  FilesRead files;    // the scene file and every prefab file it used, as they were read
  bool ok() const { return error.empty(); }
};

class SceneReader {
 public:
  // Limits that keep a hostile file from exhausting the stack, the memory or the time of a load,
  // far above what any level needs. Depth counts objects and prefab roots across prefab files.
  static constexpr int kMaxObjectDepth = 100;
  static constexpr std::size_t kMaxObjects = 50000;   // per load, copies of prefabs included
  static constexpr std::size_t kMaxWaypoints = 1000;  // per course

  SceneReader(World& world, std::filesystem::path assetsDir);

  // Reads a scene file (path relative to the assets folder) into staged objects.
  StagedScene readScene(const std::string& file);
  // Builds a copy of a prefab read earlier, staged; the caller puts it into the world.
  std::unique_ptr<SceneObject> buildPrefab(const PrefabAsset& prefab);
  // Reads a prefab file on its own with every check of a load. Returns "" or the first fault.
  std::string checkPrefab(const std::string& file);

  // Parses a JSON file of the assets folder with the checks every data file gets (the path stays
  // inside the folder, nesting limit, line and column of syntax errors). Returns null and sets
  // `error` on a fault. A file read before is parsed again only when it changed on disk since
  // (looked at once per scene load).
  std::shared_ptr<const Json> readJson(const std::string& file, std::string& error);

  const std::filesystem::path& assetsDir() const { return assetsDir_; }

 private:
  World& world_;
  std::filesystem::path assetsDir_;
  FilesRead cache_;
  FilesRead* reading_ = nullptr;  // the files of the scene being read, while one is
  // While a scene is read: the assets folder's real path, and each name it gave readJson with
  // the place inside the folder that name was found at (a scene names the same prefabs many
  // times, and finding a real path asks the file system about every folder on the way).
  std::filesystem::path realAssets_;
  std::unordered_map<std::string, std::string> placeOfName_;
};

}  // namespace aloft
