#include "app/level_reload.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <set>

#include "flight/aeroplane_controller.h"
#include "flightschool/flight_school_manager.h"
#include "flightschool/selected_lesson.h"
#include "game/solid_scenery.h"
#include "missions/mode_manager.h"
#include "missions/running_mode.h"
#include "platform/core/file_text.h"
#include "platform/core/json_place.h"
#include "platform/core/live_behaviours.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/store/store.h"
#include "platform/ui/status_line.h"

namespace aloft {

namespace {

constexpr float kCoverHeight = 2000.0f;  // units above the aircraft that are looked through
constexpr float kNearer = 0.5f;          // units a surface must come nearer by to count as new
constexpr std::size_t kLongestLine = 150;
constexpr float kNone = std::numeric_limits<float>::infinity();

// The level roots of the running mode (or the lesson scene), and the one being flown.
struct Levels {
  std::vector<SceneObject*> all;
  SceneObject* flown = nullptr;
};

Levels levelsOf(World& world) {
  Levels out;
  int flown = -1;
  if (ModeManager* mode = runningMode(world)) {
    const ModeManager::Screens screens = mode->screens();
    if (!screens.levels || screens.levelIndexKey.empty()) return out;
    for (const Ref<SceneObject>& level : *screens.levels)
      out.all.push_back(level.get());
    flown = world.store().readInt(screens.levelIndexKey);
  } else if (FlightSchoolManager* school = live<FlightSchoolManager>(world)) {
    for (const Ref<SceneObject>& lesson : school->lessonGroups)
      out.all.push_back(lesson.get());
    flown = SelectedLesson::of(world).number - 1;
  }
  if (flown >= 0 && flown < static_cast<int>(out.all.size())) out.flown = out.all[flown];
  std::erase(out.all, nullptr);
  return out;
}

// ---- What changed ----

// An object node's name as the loader gives it: its own, else its prefab root's.
std::string nodeName(const Json& node, const FilesRead& files) {
  if (!node.is_object()) return "";
  if (auto name = node.find("name"); name != node.end() && name->is_string())
    return name->get<std::string>();
  if (auto prefab = node.find("prefab"); prefab != node.end() && prefab->is_string())
    if (auto file = files.find(prefab->get<std::string>());
        file != files.end() && file->second.json && file->second.json->contains("root"))
      return nodeName((*file->second.json)["root"], files);
  return "";
}

// A scene file split in two: the flown level's node, and everything else with every level's
// node taken out (other levels are not flown, so what they hold does not matter now).
struct SceneParts {
  Json rest;
  Json flown;
  bool flownFound = false;
};

void splitNode(Json& node, const std::string& parent, const std::set<std::string>& levels,
               const std::string& flown, const FilesRead& files, SceneParts& out) {
  const std::string path = parent + "/" + nodeName(node, files);
  if (levels.contains(path)) {
    if (path == flown) {
      out.flown = std::move(node);
      out.flownFound = true;
    }
    node = nullptr;
    return;
  }
  if (!node.is_object()) return;
  if (auto children = node.find("children"); children != node.end() && children->is_array())
    for (Json& child : *children)
      splitNode(child, path, levels, flown, files, out);
}

SceneParts splitScene(const Json& scene, const std::set<std::string>& levels,
                      const std::string& flown, const FilesRead& files) {
  SceneParts out;
  out.rest = scene;
  if (!out.rest.is_object()) return out;
  if (auto objects = out.rest.find("objects"); objects != out.rest.end() && objects->is_array())
    for (Json& object : *objects)
      splitNode(object, "", levels, flown, files, out);
  return out;
}

// The files a part of a scene is made of: every text in it that names one, and theirs in turn.
void filesUsed(const Json& value, const FilesRead& files, std::set<std::string>& out) {
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    const auto file = files.find(text);
    if (file != files.end() && out.insert(text).second && file->second.json)
      filesUsed(*file->second.json, files, out);
  } else if (value.is_structured()) {
    for (const Json& item : value)
      filesUsed(item, files, out);
  }
}

bool sameFile(const FilesRead& before, const FilesRead& after, const std::string& file) {
  const auto a = before.find(file), b = after.find(file);
  if (a == before.end() || b == after.end()) return a == before.end() && b == after.end();
  if (a->second.json == b->second.json) return true;
  return a->second.json && b->second.json && *a->second.json == *b->second.json;
}

// ---- Where the objects of a level are ----

using Step = std::pair<std::string, std::size_t>;  // a name, and which sibling of that name

SceneObject* childAt(const SceneObject& parent, const Step& step) {
  std::size_t nth = step.second;
  for (std::size_t i = 0; i < parent.childCount(); ++i) {
    SceneObject& child = parent.child(i);
    if (child.name() != step.first) continue;
    if (nth == 0) return &child;
    --nth;
  }
  return nullptr;
}

SceneObject* objectAt(SceneObject& root, const std::vector<Step>& path, std::size_t steps) {
  SceneObject* object = &root;
  for (std::size_t i = 0; i < steps && object; ++i)
    object = childAt(*object, path[i]);
  return object;
}

// A staged object by its path of names from the staged roots ("/Levels/Level 1").
SceneObject* stagedAt(const std::vector<std::unique_ptr<SceneObject>>& roots,
                      const std::string& path) {
  const std::string inner = path.substr(path.find_first_not_of('/'));
  const std::size_t slash = inner.find('/');
  const std::string rootName = inner.substr(0, slash);
  for (const auto& root : roots) {
    if (root->name() != rootName) continue;
    return slash == std::string::npos ? root.get() : root->findChild(inner.substr(slash + 1));
  }
  return nullptr;
}

// ---- Whether the aircraft's place is still free ----

AeroplaneController* flownAircraft(World& world) {
  for (Behaviour* b : world.activeBehaviours())
    if (auto* plane = dynamic_cast<AeroplaneController*>(b); plane && plane->isActiveAndEnabled())
      return plane;
  return nullptr;
}

// What is solid around a point: along each of the six axis directions the distance to the nearest
// surface within kReach (kNone for none), and the height over the point of the highest surface
// straight above it (-kNone for none).
struct Surroundings {
  std::array<float, 6> nearest{};
  float cover = -kNone;
};

// The distance to the first surface along the segment that is not the aircraft's own.
std::optional<float> firstSurface(Physics& physics, const glm::vec3& from, const glm::vec3& unit,
                                  float length, const Rigidbody* own) {
  float travelled = 0.0f;
  for (int passed = 0; passed < 16 && travelled < length; ++passed) {
    const auto hit = physics.raycast(from + unit * travelled, unit, length - travelled);
    if (!hit) return std::nullopt;
    if (!own || hit->rigidbody != own) return travelled + hit->distance;
    travelled += hit->distance + 0.01f;
  }
  return std::nullopt;
}

Surroundings surroundings(World& world, const glm::vec3& centre, const Rigidbody* own) {
  static constexpr std::array<glm::vec3, 6> kAxes{glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0),
                                                  glm::vec3(0, 1, 0), glm::vec3(0, -1, 0),
                                                  glm::vec3(0, 0, 1), glm::vec3(0, 0, -1)};
  Physics& physics = world.physics();
  Surroundings out;
  for (std::size_t i = 0; i < kAxes.size(); ++i) {
    // Both ways along the segment: a ray that starts inside a box does not see it.
    const glm::vec3 axis = kAxes[i];
    float nearest = kNone;
    if (auto outward = firstSurface(physics, centre, axis, LevelReload::kReach, own))
      nearest = *outward;
    if (auto inward = firstSurface(physics, centre + axis * LevelReload::kReach, -axis,
                                   LevelReload::kReach, own))
      nearest = std::min(nearest, LevelReload::kReach - *inward);
    out.nearest[i] = nearest;
  }
  const glm::vec3 up(0, 1, 0);
  if (auto top = firstSurface(physics, centre + up * kCoverHeight, -up, kCoverHeight, own))
    out.cover = kCoverHeight - *top;
  return out;
}

bool placeGone(const Surroundings& before, const Surroundings& after) {
  for (std::size_t i = 0; i < before.nearest.size(); ++i)
    if (after.nearest[i] < before.nearest[i] - kNearer) return true;
  return after.cover > before.cover + kNearer;
}

}  // namespace

LevelReload::LevelReload(World& world) : world_(world) {
  world_.scenes().addLoadListener([this](const SceneEntry&) { sceneLoaded(); });
}

// A scene built from its files: they are what the level is compared with from now on.
void LevelReload::sceneLoaded() {
  files_ = world_.scenes().currentFiles();
  watched_.clear();
  built_.clear();
  nextLook_ = world_.time().realTime() + kPollSeconds;
  if (!fault_.empty()) {
    // The scene was read without fault, so what was shown is mended.
    fault_.clear();
    world_.service<StatusLine>().text.clear();
  }
  const Levels levels = levelsOf(world_);
  if (!levels.flown) return;  // a menu: nothing is reloaded there
  for (const auto& [file, read] : files_)
    watch(file, read.stamp);
  built_ = builtOf(*levels.flown);
}

void LevelReload::watch(const std::string& file, const FileStamp& stamp) {
  watched_[file] = {world_.scenes().assets() / file, stamp};
}

LevelReload::Outcome LevelReload::afterFrame() {
  const double now = world_.time().realTime();
  if (noticeUntil_ >= 0.0 && now >= noticeUntil_) {
    noticeUntil_ = -1.0;
    world_.service<StatusLine>().text.clear();
  }
  if (watched_.empty() || now < nextLook_) return Outcome::None;
  nextLook_ = now + kPollSeconds;
  if (!filesChanged()) return Outcome::None;
  return reload();
}

bool LevelReload::filesChanged() {
  bool changed = false;
  for (auto& [file, watched] : watched_) {
    const FileStamp now = fileStamp(watched.path);
    if (now == watched.stamp) continue;
    watched.stamp = now;
    changed = true;
  }
  return changed;
}

LevelReload::Outcome LevelReload::reload() {
  SceneManager& scenes = world_.scenes();
  const SceneEntry* entry = scenes.find(scenes.currentName());
  if (!entry) return Outcome::None;
  // The loader's own reader: what did not change on disk is not parsed again.
  StagedScene staged = scenes.reader().readScene(entry->file);
  // Whatever the read reached is watched, a file it could not read too: mending it matters.
  for (const auto& [file, read] : staged.files)
    if (!watched_.contains(file)) watch(file, read.stamp);
  if (!staged.ok()) return refuse(staged.error);
  fault_.clear();

  const Levels levels = levelsOf(world_);
  if (!levels.flown) return restart("the level is not found");
  std::set<std::string> levelPaths;
  for (const SceneObject* level : levels.all)
    levelPaths.insert(level->path());
  const std::string flownPath = levels.flown->path();
  const auto before = files_.find(entry->file);
  const auto after = staged.files.find(entry->file);
  if (before == files_.end() || after == staged.files.end() || !before->second.json ||
      !after->second.json)
    return restart("the scene file changed");
  const SceneParts was = splitScene(*before->second.json, levelPaths, flownPath, files_);
  const SceneParts is = splitScene(*after->second.json, levelPaths, flownPath, staged.files);
  if (!was.flownFound || !is.flownFound) return restart("the level's place in the scene changed");
  if (was.rest != is.rest) return restart("the scene around the level changed");

  std::set<std::string> changed;
  for (const FilesRead* files : {&files_, &staged.files})
    for (const auto& [file, read] : *files)
      if (file != entry->file && !sameFile(files_, staged.files, file)) changed.insert(file);
  // Each version walked on its own: a file both use may name different files in each.
  std::set<std::string> restFiles, levelFiles, newRestFiles, newLevelFiles;
  filesUsed(was.rest, files_, restFiles);
  filesUsed(is.rest, staged.files, newRestFiles);
  filesUsed(was.flown, files_, levelFiles);
  filesUsed(is.flown, staged.files, newLevelFiles);
  restFiles.merge(newRestFiles);
  levelFiles.merge(newLevelFiles);
  std::string levelFile = was.flown != is.flown ? entry->file : "";
  for (const std::string& file : changed) {
    if (restFiles.contains(file))
      return restart(fmt::format("{} is used outside the level too", file));
    if (levelFiles.contains(file)) levelFile += (levelFile.empty() ? "" : ", ") + file;
  }
  if (levelFile.empty()) {
    files_ = std::move(staged.files);
    say("Level files read again: nothing of this level changed");
    return Outcome::Unchanged;
  }
  return rebuildInPlace(*levels.flown, staged, levelFile);
}

LevelReload::Outcome LevelReload::refuse(const std::string& error) {
  // "file:/pointer: what" is shown at the line and column an editor shows.
  const std::string file = error.substr(0, error.find(':'));
  std::string why;
  const std::string text =
      readRegularFile(world_.scenes().assets() / file, why).value_or(std::string());
  fault_ = placeAsLineAndColumn(error, text);
  world_.log().warnf("The level was not reloaded: {}", fault_);
  say("Not reloaded: " + fault_);
  noticeUntil_ = -1.0;  // until a change mends it
  return Outcome::Refused;
}

LevelReload::Outcome LevelReload::rebuildInPlace(SceneObject& level, StagedScene& staged,
                                                 const std::string& changedFiles) {
  SceneObject* replacement = stagedAt(staged.roots, level.path());
  if (!replacement) return restart("the level's place in the scene changed");
  // An aircraft that is part of the level is rebuilt with it; one apart from it is kept.
  AeroplaneController* plane = flownAircraft(world_);
  if (plane && plane->object().isDescendantOf(level)) plane = nullptr;
  const Rigidbody* body = plane ? plane->object().componentInParent<Rigidbody>() : nullptr;
  const glm::vec3 centre = plane ? plane->transform().position() : glm::vec3(0.0f);
  const Surroundings was = plane ? surroundings(world_, centre, body) : Surroundings{};

  std::vector<Built> built = builtOf(*replacement);
  carryUsedUp(level, *replacement);
  built_ = std::move(built);
  SceneObject& rebuilt = world_.replaceNow(level, World::takeStaged(staged.roots, *replacement));
  files_ = std::move(staged.files);
  // The scenery that makes what is below it solid did so when it was created, before this part.
  for (SceneObject* above = rebuilt.parent(); above; above = above->parent())
    if (SolidScenery* solid = above->component<SolidScenery>()) solid->cover(rebuilt);

  if (plane && placeGone(was, surroundings(world_, centre, body)))
    return restart("the aircraft's place is solid now");
  world_.log().writef("Level reloaded in place from {}", changedFiles);
  say("Level reloaded: " + changedFiles);
  return Outcome::Kept;
}

LevelReload::Outcome LevelReload::restart(const std::string& why) {
  SceneManager& scenes = world_.scenes();
  if (std::string error = scenes.loadNow(scenes.currentName()); !error.empty())
    return refuse(error);
  world_.log().writef("Level reloaded and restarted: {}", why);
  say("Level reloaded and restarted: " + why);
  return Outcome::Restarted;
}

// The level's objects, parents before children, as they are now.
std::vector<LevelReload::Built> LevelReload::builtOf(const SceneObject& level) {
  std::vector<Built> built;
  struct Walk {
    std::vector<Built>& out;
    Path path;
    void visit(const SceneObject& object) {
      out.push_back({path, object.activeSelf()});
      for (std::size_t i = 0; i < object.childCount(); ++i) {
        const SceneObject& child = object.child(i);
        std::size_t nth = 0;
        for (std::size_t j = 0; j < i; ++j)
          if (object.child(j).name() == child.name()) ++nth;
        path.emplace_back(child.name(), nth);
        visit(child);
        path.pop_back();
      }
    }
  };
  Walk{built, {}}.visit(level);
  return built;
}

// What the run changed in `level` since it was built happens to `replacement` too.
void LevelReload::carryUsedUp(const SceneObject& level, SceneObject& replacement) {
  auto& live = const_cast<SceneObject&>(level);
  std::vector<std::unique_ptr<SceneObject>> noRoots;
  for (const Built& b : built_) {
    SceneObject* fresh = objectAt(replacement, b.path, b.path.size());
    if (!fresh) continue;
    const SceneObject* now = objectAt(live, b.path, b.path.size());
    if (now) {
      if (now->activeSelf() != b.active) fresh->setActive(now->activeSelf());
      continue;
    }
    // Destroyed in the run: the first of a branch that is gone takes the rest with it.
    if (objectAt(live, b.path, b.path.size() - 1)) World::takeStaged(noRoots, *fresh);
  }
}

void LevelReload::say(std::string line) {
  if (line.size() > kLongestLine) line = line.substr(0, kLongestLine - 3) + "...";
  world_.service<StatusLine>().text = std::move(line);
  noticeUntil_ = world_.time().realTime() + kNoticeSeconds;
}

}  // namespace aloft
