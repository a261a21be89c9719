/*
 * Checks level files and prints each fault to stdout as file:line:column, with progress on stderr.
 * The run first puts scenes and prefabs through the loader's checks, then has the levels of the
 * scenes that passed flown by checkPlayability. To say where a problem lies, it pairs each level
 * with the prefab instance that lays it out, follows object names through nested prefabs to a JSON
 * pointer, and turns that pointer into a line and column. The set of printed lines is shared by
 * all steps: it drops repeats, gives the final count and decides between the results 0 and 2.
 */
#include "app/level_check.h"

#include <fmt/format.h>

#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "app/level_playability.h"
#include "game/game_types.h"
#include "platform/core/file_text.h"
#include "platform/core/json_place.h"
#include "platform/core/json_text.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"

namespace aloft {

namespace fs = std::filesystem;

namespace {

// A place in a file of the assets folder, by JSON pointer.
struct Place {
  std::string file;  // relative to the assets folder
  std::string pointer;
};

// A level of a mode scene and the prefab that lays it out there.
struct LevelInstance {
  std::string levelPath;  // "/Levels/Level 1"
  Place instance;         // the prefab instance in the scene file
  std::string prefab;     // the level's prefab file
};

// One object serves one check: the cached texts and the printed faults last as long as it does, so
// a file changed meanwhile is not read again and a second run would still count the faults of the
// first.
class LevelCheck {
 public:
  explicit LevelCheck(fs::path assets) : assets_(std::move(assets)), reader_(world_, assets_) {
    registerAllTypes(world_.types());
  }

  int run(const std::string& file);

 private:
  std::string display(const std::string& file) const {
    return (assets_ / file).lexically_normal().string();
  }
  void report(const std::string& problem) {
    // The same fault can be met more than once, for example in a prefab that several scenes use.
    // Only its first report is printed and counted.
    if (printed_.insert(problem).second) std::fprintf(stdout, "%s\n", problem.c_str());
  }
  void report(const Place& place, const std::string& what) {
    const auto [line, column] = jsonPointerPlace(text(place.file), place.pointer);
    report(fmt::format("{}:{}:{}: {}", display(place.file), line, column, what));
  }
  // A loader message "file:/pointer: what" or "file:line:column: what".
  void reportLoaderError(const std::string& message) {
    // The file is what stands before the first colon, so its name must hold none. The message
    // keeps that name in front when its place is rewritten; cutting off file.size() characters
    // then lets the path including the assets folder take its place.
    const std::string file = message.substr(0, message.find(':'));
    report(display(file) + placeAsLineAndColumn(message, text(file)).substr(file.size()));
  }
  const std::string& text(const std::string& file);
  // Drops the reason for a failure, so callers have to test for null. Hold the returned pointer as
  // long as references into the tree are in use.
  std::shared_ptr<const Json> json(const std::string& file) {
    std::string ignored;
    return reader_.readJson(file, ignored);
  }

  std::optional<std::string> insideAssets(const std::string& file) const;
  bool checkFile(const std::string& file, bool scene);
  std::vector<LevelInstance> levelInstances(const std::string& scene);
  void collectInstances(const Json& node, const std::string& parent, const std::string& pointer,
                        const std::string& sceneFile, std::vector<LevelInstance>& out);
  std::string nodeName(const Json& node);
  // Sees the instances written in the scene file itself, at any depth of children, but not prefabs
  // nested inside other prefabs.
  bool usesPrefab(const std::string& scene, const std::string& prefab) {
    for (const LevelInstance& instance : levelInstances(scene))
      if (instance.prefab == prefab) return true;
    return false;
  }
  std::optional<Place> objectPlace(const std::string& prefab, const std::string& path);
  std::optional<std::string> levelTimePointer(const Json& node, const std::string& pointer);
  void checkLevels(const SceneEntry& scene, const std::string& onlyPrefab);
  void reportPlayability(const SceneEntry& scene, const LevelInstance* level, int index,
                         const LevelPlayability& result);

  fs::path assets_;
  World world_;
  // Built from assets_ and world_, so it has to be declared after both: members are initialised in
  // the order of their declaration.
  SceneReader reader_;
  std::map<std::string, std::string> texts_;
  std::set<std::string> printed_;
  int levelsFlown_ = 0;
};

// A file that cannot be read counts as empty text and is remembered as such. The returned
// reference stays valid while more files are added, because a map does not move its entries.
const std::string& LevelCheck::text(const std::string& file) {
  auto it = texts_.find(file);
  if (it == texts_.end()) {
    std::string why;
    it = texts_.emplace(file, readRegularFile(assets_ / file, why).value_or("")).first;
  }
  return it->second;
}

// The file's path inside the assets folder, whether given from there or from here.
std::optional<std::string> LevelCheck::insideAssets(const std::string& file) const {
  std::error_code ec;
  const fs::path base = fs::weakly_canonical(assets_, ec);
  // The path is tried from the current folder first, then from the assets folder. Both sides are
  // made canonical so that links and ".." are resolved before they are compared.
  for (const fs::path& candidate : {fs::path(file), assets_ / file}) {
    if (!fs::is_regular_file(candidate, ec)) continue;
    const fs::path inside = fs::weakly_canonical(candidate, ec).lexically_relative(base);
    // With the assets in /a/assets, /a/assets/x/b.json becomes "x/b.json", while /a/c.json becomes
    // "../c.json" and is passed over.
    if (!inside.empty() && *inside.begin() != "..") return inside.generic_string();
  }
  return std::nullopt;
}

// The loader's checks of one file. False when it has a fault.
bool LevelCheck::checkFile(const std::string& file, bool scene) {
  const std::string error = scene ? reader_.readScene(file).error : reader_.checkPrefab(file);
  if (error.empty()) return true;
  reportLoaderError(error);
  return false;
}

// An object's name as the loader gives it: its own, else its prefab root's.
std::string LevelCheck::nodeName(const Json& node) {
  if (!node.is_object()) return "";
  if (node.contains("name") && node["name"].is_string()) return node["name"].get<std::string>();
  // An instance without a name of its own takes that of its prefab's root, which may itself be an
  // instance, so the search goes on down the chain. A prefab that cannot be read gives an empty
  // name.
  if (node.contains("prefab") && node["prefab"].is_string())
    if (auto prefab = json(node["prefab"].get<std::string>()))
      if (prefab->contains("root")) return nodeName((*prefab)["root"]);
  return "";
}

// Carries two addresses down the tree. `parent` grows by object names, as in "/Levels/Level 1",
// and is matched with the level paths later; `pointer` grows by positions, as in
// "/objects/0/children/2", and finds the line in the file. The instance is noted before its
// children, so `out` is in the order of the file.
void LevelCheck::collectInstances(const Json& node, const std::string& parent,
                                  const std::string& pointer, const std::string& sceneFile,
                                  std::vector<LevelInstance>& out) {
  if (!node.is_object()) return;
  const std::string path = parent + "/" + nodeName(node);
  if (node.contains("prefab") && node["prefab"].is_string())
    out.push_back({path, {sceneFile, pointer}, node["prefab"].get<std::string>()});
  if (node.contains("children") && node["children"].is_array())
    for (std::size_t i = 0; i < node["children"].size(); ++i)
      collectInstances(node["children"][i], path, fmt::format("{}/children/{}", pointer, i),
                       sceneFile, out);
}

// Every prefab instance of the scene file, by the path of the object it makes.
std::vector<LevelInstance> LevelCheck::levelInstances(const std::string& scene) {
  std::vector<LevelInstance> out;
  const auto file = json(scene);
  if (!file || !file->contains("objects")) return out;
  const Json& objects = (*file)["objects"];
  for (std::size_t i = 0; i < objects.size(); ++i)
    collectInstances(objects[i], "", fmt::format("/objects/{}", i), scene, out);
  return out;
}

// Where the object at `path` below a prefab's root is written, following nested prefabs.
std::optional<Place> LevelCheck::objectPlace(const std::string& prefab, const std::string& path) {
  Place place{prefab, "/root"};
  auto file = json(prefab);
  if (!file || !file->contains("root")) return std::nullopt;
  const Json* node = &(*file)["root"];
  // The path has no leading slash, and an empty one means the root itself. For "Rings/Ring 2" the
  // first round looks for "Rings" and moves `from` to 6, the second takes the rest and ends the
  // loop.
  std::size_t from = 0;
  while (from < path.size()) {
    const std::size_t slash = path.find('/', from);
    const std::string name = path.substr(from, slash == std::string::npos ? slash : slash - from);
    from = slash == std::string::npos ? path.size() : slash + 1;
    // A prefab instance's own children are those of its prefab's root.
    if (!node->contains("children") && node->contains("prefab") && (*node)["prefab"].is_string()) {
      // The search moves to another file, so the pointer starts again at its root. The name is
      // copied into `place` before `file` is replaced, since replacing it may free the tree that
      // `node` points into.
      place = {(*node)["prefab"].get<std::string>(), "/root"};
      file = json(place.file);
      if (!file || !file->contains("root")) return std::nullopt;
      node = &(*file)["root"];
    }
    if (!node->contains("children") || !(*node)["children"].is_array()) return std::nullopt;
    const Json& children = (*node)["children"];
    bool found = false;
    for (std::size_t i = 0; i < children.size() && !found; ++i) {
      // Among children of the same name the first is taken.
      if (nodeName(children[i]) != name) continue;
      place.pointer += fmt::format("/children/{}", i);
      node = &children[i];
      found = true;
    }
    if (!found) return std::nullopt;
  }
  return place;
}

// The first component field "levelTime" of the scene file.
std::optional<std::string> LevelCheck::levelTimePointer(const Json& node,
                                                        const std::string& pointer) {
  // Searches depth first, and looks at an object's own fields before going into them. Keys pass
  // through jsonPointerToken because "/" and "~" have a special meaning in a JSON pointer.
  if (node.is_object()) {
    if (node.contains("levelTime")) return pointer + "/levelTime";
    for (const auto& [key, value] : node.items())
      if (auto found = levelTimePointer(value, pointer + "/" + jsonPointerToken(key))) return found;
  } else if (node.is_array()) {
    for (std::size_t i = 0; i < node.size(); ++i)
      if (auto found = levelTimePointer(node[i], fmt::format("{}/{}", pointer, i))) return found;
  }
  return std::nullopt;
}

void LevelCheck::reportPlayability(const SceneEntry& scene, const LevelInstance* level, int index,
                                   const LevelPlayability& result) {
  using Subject = PlayabilityProblem::Subject;
  // The place used when nothing more exact is found: the root of the level's prefab, or the start
  // of the scene file when no instance matches the level. An empty pointer means the whole
  // document.
  const Place levelPlace = level ? Place{level->prefab, "/root"} : Place{scene.file, ""};
  for (const PlayabilityProblem& problem : result.problems) {
    const std::string what = fmt::format("{} level {}: {}", scene.name, index + 1, problem.what);
    if (problem.subject == Subject::LevelTime) {
      const auto file = json(scene.file);
      const std::optional<std::string> pointer = file ? levelTimePointer(*file, "") : std::nullopt;
      // The times of a scene's levels stand in one array, so the third level, index 2, is reported
      // at ".../levelTime/2".
      report(pointer ? Place{scene.file, fmt::format("{}/{}", *pointer, index)} : levelPlace, what);
      continue;
    }
    std::optional<Place> place;
    // Without an instance there is no prefab to search, so the problem goes to levelPlace, as it
    // does when the object is not found.
    if (problem.subject == Subject::Object && level)
      place = objectPlace(level->prefab, problem.object);
    report(place.value_or(levelPlace), what);
  }
}

// Flies the levels of a mode scene: all of them, or those laid out by `onlyPrefab`.
void LevelCheck::checkLevels(const SceneEntry& scene, const std::string& onlyPrefab) {
  const ModeLevels levels = modeLevels(assets_, scene.name);
  // An error here does not end the check: the levels that were counted are still flown.
  if (!levels.error.empty()) report(Place{scene.file, ""}, levels.error);
  const std::vector<LevelInstance> instances = levelInstances(scene.file);
  for (int index = 0; index < levels.count; ++index) {
    const LevelInstance* instance = nullptr;
    // The loop does not stop at a match, so of two instances with the same path the later one is
    // used.
    for (const LevelInstance& candidate : instances)
      if (candidate.levelPath == levels.levelPaths[index]) instance = &candidate;
    // When a single prefab is checked, a level with no matching instance is skipped too, as
    // nothing ties it to that prefab.
    if (!onlyPrefab.empty() && (!instance || instance->prefab != onlyPrefab)) continue;
    const LevelPlayability result = checkPlayability(assets_, scene.name, levels.indexKey, index);
    ++levelsFlown_;
    // The formatted text is a temporary, but it lives until the end of this whole call, so its
    // c_str() can be passed on.
    std::fprintf(stderr, "aloft: %s level %d: %s\n", scene.name.c_str(), index + 1,
                 result.autopilotSeconds ? fmt::format("the autopilot wins in {:.1f} s of {:.0f} s",
                                                       *result.autopilotSeconds, result.levelTime)
                                               .c_str()
                                         : "the autopilot does not win");
    reportPlayability(scene, instance, index, result);
  }
}

// Returns 0 when nothing was printed and 2 otherwise. A build list or a named file that cannot be
// read ends the check before any level is flown.
int LevelCheck::run(const std::string& file) {
  SceneManager& scenes = world_.scenes();
  scenes.setAssets(assets_);
  if (std::string error = scenes.readBuildList(); !error.empty()) {
    reportLoaderError(error);
    return 2;
  }
  // These point into the scene manager's build list, which must not be read again while they are
  // in use.
  std::vector<const SceneEntry*> checked;
  std::string onlyPrefab;
  if (file.empty()) {
    // A scene with a fault is reported and not flown; the others still are.
    for (const SceneEntry& scene : scenes.buildList())
      if (checkFile(scene.file, true)) checked.push_back(&scene);
  } else {
    const std::optional<std::string> inside = insideAssets(file);
    if (!inside) {
      std::fprintf(stdout, "%s:1:1: no such file in the assets folder %s\n", file.c_str(),
                   assets_.string().c_str());
      return 2;
    }
    std::string error;
    const auto parsed = reader_.readJson(*inside, error);
    if (!parsed) {
      reportLoaderError(error);
      return 2;
    }
    // The two kinds of file are told apart by content: a scene has "objects" at the top, and
    // whatever lacks it is checked as a prefab.
    const bool scene = parsed->is_object() && parsed->contains("objects");
    if (!checkFile(*inside, scene)) return 2;
    for (const SceneEntry& entry : scenes.buildList()) {
      // A scene that is not in the build list matches no entry, so it gets the loader's checks but
      // none of its levels are flown.
      if (scene && entry.file != *inside) continue;
      // A prefab is flown in every scene that lays a level out with it.
      if (!scene && !usesPrefab(entry.file, *inside)) continue;
      // The given file passed its own checks, but a scene that uses it may have faults elsewhere.
      // Those are reported and count towards the result, and that scene is left out.
      if (!scene && !checkFile(entry.file, true)) continue;
      checked.push_back(&entry);
    }
    if (!scene) onlyPrefab = *inside;
  }
  for (const SceneEntry* scene : checked)
    checkLevels(*scene, onlyPrefab);
  std::fprintf(stderr, "aloft: %s: %zu problem(s), %d level(s) flown\n",
               file.empty() ? "the build list" : file.c_str(), printed_.size(), levelsFlown_);
  return printed_.empty() ? 0 : 2;
}

}  // namespace

int checkLevelFiles(const fs::path& assets, const std::string& file) {
  LevelCheck check(assets);
  return check.run(file);
}

}  // namespace aloft
