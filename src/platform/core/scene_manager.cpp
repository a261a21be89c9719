/*
 * Keeps the list of known scenes and swaps the running scene for another. Requests made during a
 * frame only leave a mark, a build index in pending_ or an AsyncLoad in async_, and endOfFrame()
 * turns these into file reads and swaps. A swap goes through activate(), which is given a scene
 * the reader has already staged without error, so a faulty file leaves the running scene alone.
 * loadNow() takes the same route without waiting for the end of the frame. The build list has to
 * be set before a scene can be found.
 */
#include "platform/core/scene_manager.h"

#include <fmt/format.h>

#include <set>

#include "platform/core/world.h"

namespace aloft {

namespace {

// The parser keeps a whole number without a minus sign as unsigned, so 2147483647 passes and
// 2147483648 fails in the first branch, while -1 reaches the second and fails there. A value that
// passes can be narrowed to int without loss.
bool fitsInt(const Json& j) {
  if (j.is_number_unsigned()) return j.get<std::uint64_t>() <= 2147483647u;
  return j.is_number_integer() && j.get<std::int64_t>() >= 0 && j.get<std::int64_t>() <= 2147483647;
}

}  // namespace

// reader_ is dereferenced without a null check, so it starts with a reader on the working
// directory until setAssets() replaces it.
SceneManager::SceneManager(World& world)
    : world_(world), reader_(std::make_unique<SceneReader>(world, ".")) {}

SceneManager::~SceneManager() = default;

void SceneManager::setAssets(std::filesystem::path assetsDir) {
  assetsDir_ = std::move(assetsDir);
  reader_ = std::make_unique<SceneReader>(world_, assetsDir_);
}

std::string SceneManager::readBuildList() {
  const std::string file = "scenes.json";
  std::string error;
  std::shared_ptr<const Json> json = reader_->readJson(file, error);
  if (!json) return error;
  // contains() is asked first because operator[] on a const Json must not be used with a missing
  // key.
  if (!json->is_object() || !json->contains("format") || (*json)["format"] != 1)
    return file + ":/format: expected \"format\": 1";
  if (!json->contains("scenes") || !(*json)["scenes"].is_array())
    return file + ":/scenes: expected a list of scenes";
  for (const auto& [key, value] : json->items())
    if (key != "format" && key != "scenes" && key != "comment")
      return fmt::format("{}:/{}: unknown key \"{}\"", file, key, key);
  std::vector<SceneEntry> scenes;
  const Json& list = (*json)["scenes"];
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Json& s = list[i];
    const std::string place = fmt::format("{}:/scenes/{}", file, i);
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("index") ||
        !s["index"].is_number_integer() || !s.contains("file") || !s["file"].is_string())
      return place + ": a scene needs \"name\" (text), \"index\" (a whole number) and \"file\"";
    for (const auto& [key, value] : s.items())
      if (key != "name" && key != "index" && key != "file" && key != "comment")
        return fmt::format("{}/{}: unknown key \"{}\"", place, key, key);
    if (!fitsInt(s["index"]))
      return place + "/index: a build index is a whole number from 0 to 2147483647";
    scenes.push_back(
        {s["name"].get<std::string>(), s["index"].get<int>(), s["file"].get<std::string>()});
  }
  // The problem text starts with the entry's position, so an index repeated by the third entry
  // reads "scenes.json:/scenes/2/index: build index 0 is used twice".
  if (std::string problem = setBuildList(std::move(scenes)); !problem.empty())
    return file + ":/scenes/" + problem;
  return "";
}

std::string SceneManager::setBuildList(std::vector<SceneEntry> scenes) {
  std::set<int> indices;
  std::set<std::string> names;
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    if (!indices.insert(scenes[i].index).second)
      return fmt::format("{}/index: build index {} is used twice", i, scenes[i].index);
    if (!names.insert(scenes[i].name).second)
      return fmt::format("{}/name: scene name \"{}\" is used twice", i, scenes[i].name);
  }
  // An error above leaves the former list in place. Replacing the list invalidates the pointers
  // that find() gave out before.
  scenes_ = std::move(scenes);
  return "";
}

const SceneEntry* SceneManager::find(std::string_view name) const {
  for (const SceneEntry& s : scenes_)
    if (s.name == name) return &s;
  return nullptr;
}

const SceneEntry* SceneManager::find(int index) const {
  for (const SceneEntry& s : scenes_)
    if (s.index == index) return &s;
  return nullptr;
}

std::string SceneManager::check(std::string_view name) {
  const SceneEntry* entry = find(name);
  if (!entry) return fmt::format("scene \"{}\" is not in the build list", name);
  StagedScene staged = reader_->readScene(entry->file);
  return staged.error;
}

// An error goes back to the caller only; it is neither logged nor kept in failure_, unlike a fault
// met in endOfFrame().
std::string SceneManager::loadNow(std::string_view name) {
  const SceneEntry* entry = find(name);
  if (!entry) return fmt::format("scene \"{}\" is not in the build list", name);
  StagedScene staged = reader_->readScene(entry->file);
  if (!staged.ok()) return staged.error;
  activate(*entry, std::move(staged));
  return "";
}

void SceneManager::refuseUnknown(std::string_view what) {
  world_.log().writef("Scene {} is not in the build list; staying in \"{}\"", what, currentName_);
}

// Stores the index, not the entry pointer, so the request stays usable if the build list is
// replaced before the end of the frame. A second valid call in the same frame overwrites the
// first, while an unknown name leaves the earlier request standing.
void SceneManager::load(std::string_view name) {
  if (const SceneEntry* entry = find(name))
    pending_ = entry->index;
  else
    refuseUnknown(fmt::format("\"{}\"", name));
}

void SceneManager::load(int buildIndex) {
  if (find(buildIndex))
    pending_ = buildIndex;
  else
    refuseUnknown(fmt::format("with build index {}", buildIndex));
}

void SceneManager::reload() {
  // Before the first load currentIndex_ is -1, which a list from readBuildList() cannot contain,
  // so nothing is queued.
  if (find(currentIndex_)) pending_ = currentIndex_;
}

std::shared_ptr<AsyncLoad> SceneManager::loadAsync(std::string_view name) {
  auto op = std::make_shared<AsyncLoad>();
  op->name_ = std::string(name);
  if (const SceneEntry* entry = find(name)) {
    op->index_ = entry->index;
    async_.push_back(op);
  } else {
    refuseUnknown(fmt::format("\"{}\"", name));
    // The caller gets a finished, failed operation instead of null, and it is not put into async_.
    op->done_ = true;
    op->failed_ = true;
  }
  return op;
}

std::shared_ptr<AsyncLoad> SceneManager::loadAsync(int buildIndex) {
  if (const SceneEntry* entry = find(buildIndex)) return loadAsync(entry->name);
  refuseUnknown(fmt::format("with build index {}", buildIndex));
  auto op = std::make_shared<AsyncLoad>();
  op->done_ = true;
  op->failed_ = true;
  return op;
}

void SceneManager::addLoadListener(std::function<void(const SceneEntry&)> listener) {
  listeners_.push_back(std::move(listener));
}

void SceneManager::endOfFrame() {
  // Asynchronous loads are read here; the first one allowed to activate replaces the scene.
  for (std::size_t i = 0; i < async_.size(); ++i) {
    // A listener run by activate() may call loadAsync() and make async_ grow; the index loop and
    // this reference to the operation itself both survive that.
    AsyncLoad& op = *async_[i];
    const SceneEntry* entry = find(op.index_);
    // The staged scene is kept while activation is held, so the file is read once and what gets
    // activated later is its content as of that read.
    if (!op.staged_ && entry) {
      op.staged_ = reader_->readScene(entry->file);
      if (!op.staged_->ok()) {
        fail(*entry, op.staged_->error);
        op.done_ = true;
        op.failed_ = true;
        continue;
      }
      op.progress_ = 0.9f;
    }
    // A plain load waiting in pending_ goes first; the staged operation then stays in async_ and
    // can replace that scene at a later end of frame.
    if (op.allowActivation && entry && !pending_) {
      StagedScene staged = std::move(*op.staged_);
      op.staged_.reset();
      op.progress_ = 1.0f;
      op.done_ = true;
      activate(*entry, std::move(staged));
    }
  }
  std::erase_if(async_, [](const auto& op) { return op->done_; });

  if (!pending_) return;
  const SceneEntry* entry = find(*pending_);
  // Cleared before the scene is built, so that a load() made by a listener during activate() is
  // kept for the next end of frame.
  pending_.reset();
  if (!entry) return;
  StagedScene staged = reader_->readScene(entry->file);
  if (!staged.ok()) {
    fail(*entry, staged.error);
    return;
  }
  activate(*entry, std::move(staged));
}

// A screen that asks again every frame (a loading bar at its end) finds the same fault each time:
// it is logged once, and stays on show until a load works, so a mended file is picked up.
void SceneManager::fail(const SceneEntry& entry, const std::string& error) {
  std::string failure = fmt::format("Scene \"{}\" could not be loaded: {}", entry.name, error);
  if (failure == failure_) return;
  failure_ = std::move(failure);
  world_.log().write(error);
  world_.log().writef("Scene \"{}\" could not be loaded; staying in \"{}\"", entry.name,
                      currentName_);
}

void SceneManager::activate(const SceneEntry& entry, StagedScene staged) {
  const SceneEntry chosen = entry;  // the build list outlives this, but keep a copy to be safe
  world_.clearScene();
  // These are set before adopt() and the listeners run, so code called from there on already reads
  // the new scene's name, index and files.
  currentName_ = chosen.name;
  currentIndex_ = chosen.index;
  failure_.clear();
  currentFiles_ = std::move(staged.files);
  ++loads_;
  world_.log().writef("Scene \"{}\" loaded", chosen.name);
  world_.adopt(std::move(staged.roots));
  for (const auto& listener : listeners_)
    listener(chosen);
}

}  // namespace aloft
