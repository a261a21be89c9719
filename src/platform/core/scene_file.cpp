/*
 * Turns JSON scene and prefab files into trees of SceneObjects that are handed back to the caller
 * as unique_ptrs. SceneReader finds, checks and caches the files, and a SceneBuild carries out one
 * load: it walks the JSON, creates objects and components, and keeps the first error together with
 * the file and place where it arose. References between objects are only noted during the walk and
 * bound by resolveReferences() afterwards, because a target may be built later than the field that
 * names it. So the order is setFile(), then building, then resolving, and a failure at any step
 * means the caller gets no objects.
 */
#include "platform/core/scene_file.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/core/file_text.h"
#include "platform/core/json_text.h"
#include "platform/core/world.h"

namespace aloft {

namespace {

constexpr int kFormat = 1;

// The first key of a file's top level that is not one of `known`, or "".
std::string unknownTopKey(const Json& file, std::initializer_list<std::string_view> known) {
  for (const auto& [key, value] : file.items())
    if (std::find(known.begin(), known.end(), key) == known.end()) return key;
  return "";
}

std::string kindOf(const Json& j) {
  return jsonKindName(j);
}

// The numbers are stored as they are checked, so a list such as [1, 2, "x"] has already changed
// out[0] and out[1] when this returns false. Callers must use `out` only after true.
bool readVec3(const Json& j, glm::vec3& out) {
  if (!j.is_array() || j.size() != 3) return false;
  for (int i = 0; i < 3; ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}

// What a transform value may hold: finite numbers of a size the game can fly in, and a scale that
// keeps the object's shape (a zero or vanishing factor would make a body that cannot move).
constexpr float kMaxCoordinate = 1e7f;  // metres, or degrees for a rotation
constexpr float kMinScale = 1e-4f;
constexpr float kMaxScale = 1e6f;

// Returns "" when all three numbers are acceptable. Scale is judged by its absolute value: -1
// passes and mirrors the object, while 0 falls below kMinScale and is refused.
std::string transformProblem(const glm::vec3& v, bool scale) {
  for (int i = 0; i < 3; ++i) {
    const float a = std::fabs(v[i]);
    // Finiteness has to be tested by itself: a NaN compares false with both limits below and would
    // pass them.
    if (!std::isfinite(v[i])) return "the numbers must be finite";
    if (scale && (a < kMinScale || a > kMaxScale))
      return fmt::format("each scale factor must be between {} and {} (or its negative)", kMinScale,
                         kMaxScale);
    if (!scale && a > kMaxCoordinate)
      return fmt::format("each number must be between -{0} and {0}", kMaxCoordinate);
  }
  return "";
}

}  // namespace

// One load: the staged objects, the place errors name, and the references still to resolve.
class SceneBuild final : public LoadContext {
 public:
  SceneBuild(SceneReader& reader, World& world) : reader_(reader), world_(world) {
    scopes_.push_back(nullptr);  // scope 0: the scene's roots
  }

  // Only the first error is kept, so code that unwinds after a fault may call this again without
  // hiding the cause. The place comes from tokens_ at the moment of the call, so call it while the
  // Entered of the faulty key is still alive.
  void fail(std::string message) override {
    if (error_.empty()) error_ = where() + ": " + message;
  }
  // For messages that already carry their place, or whose place is not the current one, such as a
  // reference that fails long after its field was read.
  void failRaw(std::string message) {
    if (error_.empty()) error_ = std::move(message);
  }
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

  // Keys are escaped only when a place is written out: most are entered and left unread.
  void enter(const std::string& token) override { tokens_.push_back(token); }
  void leave() override { tokens_.pop_back(); }
  const TypeRegistry& registry() const override { return world_.types(); }

  // Place, object and scope are copied now because all three will have changed by the time
  // resolveReferences() runs. The object is held by plain pointer, which stays good while
  // ownership moves from one unique_ptr to another.
  void deferReference(const std::string& path,
                      std::function<std::string(SceneObject&, std::string_view)> bind) override {
    deferred_.push_back({where(), self_, scope_, path, std::move(bind)});
  }

  std::shared_ptr<const Json> prefab(const std::string& path) override {
    std::shared_ptr<const Json> root = prefabRoot(path);
    if (!root) return nullptr;
    // Build one copy now so that every fault of the prefab is found at load time.
    if (std::unique_ptr<SceneObject> probe = buildPrefabRoot(path, *root)) {
      // The probe must outlive this call: references noted while it was built point to it and to
      // its objects, and resolveReferences() still has to check them. It goes when the SceneBuild
      // does.
      discard_.push_back(std::move(probe));
    }
    return failed() ? nullptr : root;
  }

  // ---- building ----

  void buildRoots(const Json& objects, std::vector<std::unique_ptr<SceneObject>>& roots) {
    // Kept for resolve(), which searches these roots by name, so the caller's vector has to stay
    // in place until the references are resolved.
    roots_ = &roots;
    Entered e(*this, "objects");
    if (!objects.is_array()) return fail("expected a list of objects");
    for (std::size_t i = 0; i < objects.size() && !failed(); ++i) {
      Entered entry(*this, std::to_string(i));
      if (auto object = buildNode(objects[i])) roots.push_back(std::move(object));
    }
  }

  // Shared by instances, probes and SceneReader::buildPrefab(). FileScope comes before openScope()
  // so that the scope it saves is the outer one, which is current again when this returns.
  std::unique_ptr<SceneObject> buildPrefabRoot(const std::string& path, const Json& root) {
    FileScope file(*this, path);
    Entered e(*this, "root");
    const std::size_t scope = openScope();
    std::unique_ptr<SceneObject> object = buildNode(root);
    // The root's address is known only now, which is early enough because scopes are read at
    // resolve time. It is stored by index since nested prefabs may have grown scopes_ and moved
    // its elements meanwhile.
    scopes_[scope] = object.get();
    scope_ = file.savedScope;
    return object;
  }

  // Call once the whole tree stands and has not failed. After a failure the noted objects may
  // already be destroyed, and the failed() test in the loop keeps them from being touched.
  void resolveReferences() {
    for (std::size_t i = 0; i < deferred_.size() && !failed(); ++i) {
      Deferred& d = deferred_[i];
      std::string_view path = d.path;
      std::string_view typeName;
      // "Gate/Lamp#Light" splits into the path "Gate/Lamp" and the type name "Light"; without a
      // '#' the type name stays empty and it is left to `bind` what to make of that.
      if (const std::size_t hash = path.find('#'); hash != std::string_view::npos) {
        typeName = path.substr(hash + 1);
        path = path.substr(0, hash);
      }
      SceneObject* target = resolve(d, path);
      if (!target) {
        failRaw(fmt::format("{}: reference \"{}\" names no object", d.place, d.path));
        return;
      }
      std::string problem;
      // `bind` reports a problem as text, with "" for success. An exception is turned into the
      // same kind of text, so that the error still names the place of the reference.
      try {
        problem = d.bind(*target, typeName);
      } catch (const std::exception& e) {
        problem = exceptionReason(e);
      }
      if (!problem.empty()) {
        failRaw(d.place + ": " + problem);
        return;
      }
    }
  }

 private:
  friend class SceneReader;

  // `self` is the object whose field held the reference, the start of relative paths; `scope` is
  // an index into scopes_, the start of the others.
  struct Deferred {
    std::string place;
    SceneObject* self;
    std::size_t scope;
    std::string path;
    std::function<std::string(SceneObject&, std::string_view)> bind;
  };

  // Pairs enter() with leave() on every way out, including the many `return fail(...)`: the
  // message is built first and the token is popped after it. A copy would pop twice, hence no
  // copying.
  struct Entered {
    Entered(SceneBuild& b, const std::string& token) : build(b) { build.enter(token); }
    ~Entered() { build.leave(); }
    Entered(const Entered&) = delete;
    Entered& operator=(const Entered&) = delete;
    SceneBuild& build;
  };

  // Errors inside a prefab name the prefab file and a place in it.
  struct FileScope {
    // The token list starts empty in the new file, so a fault in a prefab reads as a place counted
    // from that file's top and not from the scene's.
    FileScope(SceneBuild& b, const std::string& file) : build(b) {
      savedFile = std::exchange(build.file_, file);
      savedTokens = std::exchange(build.tokens_, {});
      savedScope = build.scope_;
    }
    ~FileScope() {
      build.file_ = std::move(savedFile);
      build.tokens_ = std::move(savedTokens);
      build.scope_ = savedScope;
    }
    FileScope(const FileScope&) = delete;
    FileScope& operator=(const FileScope&) = delete;
    SceneBuild& build;
    std::string savedFile;
    std::vector<std::string> savedTokens;
    std::size_t savedScope = 0;
  };

  // With file "a.json" and the tokens "objects", "2", "position" this gives
  // "a.json:/objects/2/position"; with no tokens it gives "a.json:/".
  std::string where() const {
    std::string pointer;
    for (const std::string& t : tokens_)
      pointer += "/" + jsonPointerToken(t);
    return file_ + ":" + (pointer.empty() ? "/" : pointer);
  }

  // Scopes are added but not removed during a load, because deferred references hold their indices
  // until the end. Two instances of one prefab get a scope each, so the same path leads to
  // different objects.
  std::size_t openScope() {
    scopes_.push_back(nullptr);
    scope_ = scopes_.size() - 1;
    return scope_;
  }

  // Checks the outer form of a prefab file and returns its "root" value, or null with the error
  // recorded. Nothing is built here.
  std::shared_ptr<const Json> prefabRoot(const std::string& path) {
    std::string problem;
    std::shared_ptr<const Json> file = reader_.readJson(path, problem);
    if (!file) {
      // A bad path is the referring file's fault; a bad prefab file names itself.
      if (problem.rfind(path + ":", 0) == 0)
        failRaw(problem);
      else
        fail(problem);
      return nullptr;
    }
    if (!file->is_object() || !file->contains("format") || (*file)["format"] != kFormat) {
      failRaw(path + ":/format: expected \"format\": " + std::to_string(kFormat));
      return nullptr;
    }
    if (!file->contains("root") || !(*file)["root"].is_object()) {
      failRaw(path + ":/root: a prefab file needs a \"root\" object");
      return nullptr;
    }
    if (std::string key = unknownTopKey(*file, {"format", "root", "comment"}); !key.empty()) {
      failRaw(fmt::format("{}:/{}: unknown key \"{}\"", path, jsonPointerToken(key), key));
      return nullptr;
    }
    // Shares ownership of the whole file while pointing at its "root", so the JSON stays alive for
    // whoever holds the result even if the reader's cache drops the file.
    return std::shared_ptr<const Json>(file, &(*file)["root"]);
  }

  // Counts one more object level for as long as it lives.
  struct Deeper {
    explicit Deeper(SceneBuild& b) : build(b) { ++build.depth_; }
    ~Deeper() { --build.depth_; }
    Deeper(const Deeper&) = delete;
    Deeper& operator=(const Deeper&) = delete;
    SceneBuild& build;
  };

  // Whether one more object, at the current depth, stays inside the load's limits.
  bool admitObject() {
    if (depth_ > SceneReader::kMaxObjectDepth) {
      fail(fmt::format("objects and prefabs are nested deeper than {} levels",
                       SceneReader::kMaxObjectDepth));
      return false;
    }
    if (++objects_ > SceneReader::kMaxObjects) {
      fail(fmt::format("the scene builds more than {} objects", SceneReader::kMaxObjects));
      return false;
    }
    return true;
  }

  // Builds one object with everything below it, or returns null with the error recorded. A node
  // with "prefab" goes to buildInstance(), which has its own list of allowed keys.
  std::unique_ptr<SceneObject> buildNode(const Json& node) {
    Deeper deeper(*this);
    if (!node.is_object()) {
      fail(fmt::format("expected an object, found {}", kindOf(node)));
      return nullptr;
    }
    if (!admitObject()) return nullptr;
    if (node.contains("prefab")) return buildInstance(node);
    static const std::set<std::string> keys = {"name",     "tag",    "active",     "position",
                                               "rotation", "scale",  "components", "children",
                                               "course",   "comment"};
    // Unknown keys must be refused here, since applyObjectKeys() passes over keys it does not
    // handle unless it is told to be strict.
    for (const auto& [key, value] : node.items()) {
      if (!keys.contains(key)) {
        Entered e(*this, key);
        fail(fmt::format("unknown key \"{}\"", key));
        return nullptr;
      }
    }
    auto object = std::make_unique<SceneObject>(world_, "Object");
    applyObjectKeys(node, *object);
    if (node.contains("components")) addComponents(node["components"], *object);
    if (node.contains("children")) addChildren(node["children"], *object);
    if (node.contains("course")) addCourse(node["course"], *object);
    // After a fault anywhere below, the partly built object and its children are destroyed here,
    // so callers see either a complete subtree or null.
    return failed() ? nullptr : std::move(object);
  }

  // With `onlyObjectKeys` (an override of an object) any other key is an error.
  void applyObjectKeys(const Json& node, SceneObject& object, bool onlyObjectKeys = false) {
    for (const auto& [key, value] : node.items()) {
      if (failed()) return;
      Entered e(*this, key);
      if (key == "name") {
        if (!value.is_string()) return fail("expected text");
        object.setName(value.get<std::string>());
      } else if (key == "tag") {
        if (!value.is_string()) return fail("expected text");
        object.setTag(value.get<std::string>());
      } else if (key == "active") {
        if (!value.is_boolean()) return fail("expected true or false");
        object.activeSelf_ = value.get<bool>();
      } else if (key == "position") {
        glm::vec3 p;
        if (!readVec3(value, p)) return fail("expected a list of 3 numbers");
        if (std::string problem = transformProblem(p, false); !problem.empty())
          return fail(problem);
        object.transform().setLocalPosition(p);
      } else if (key == "rotation") {
        glm::vec3 r;
        if (!readVec3(value, r)) return fail("expected a list of 3 numbers (degrees)");
        if (std::string problem = transformProblem(r, false); !problem.empty())
          return fail(problem);
        object.transform().setLocalEulerAngles(r);
      } else if (key == "scale") {
        glm::vec3 s;
        // A single number scales all axes alike: 2 becomes (2, 2, 2).
        if (value.is_number())
          s = glm::vec3(value.get<float>());
        else if (!readVec3(value, s))
          return fail("expected a number or a list of 3 numbers");
        if (std::string problem = transformProblem(s, true); !problem.empty()) return fail(problem);
        object.transform().setLocalScale(s);
      } else if (onlyObjectKeys && key != "comment") {
        return fail(fmt::format("unknown key \"{}\"", key));
      }
    }
  }

  void addComponents(const Json& list, SceneObject& object) {
    Entered e(*this, "components");
    if (!list.is_array()) return fail("expected a list of components");
    for (std::size_t i = 0; i < list.size() && !failed(); ++i) {
      Entered entry(*this, std::to_string(i));
      addComponent(list[i], object);
    }
  }

  void addChildren(const Json& list, SceneObject& object) {
    Entered e(*this, "children");
    if (!list.is_array()) return fail("expected a list of objects");
    for (std::size_t i = 0; i < list.size() && !failed(); ++i) {
      Entered entry(*this, std::to_string(i));
      if (auto child = buildNode(list[i])) adoptChild(object, std::move(child));
    }
  }

  // Takes ownership of the child. The parent pointer is set before parentChanged(), so the
  // transform is told of the change when the new parent is already in place.
  static void adoptChild(SceneObject& parent, std::unique_ptr<SceneObject> child) {
    child->parent_ = &parent;
    child->transform().parentChanged();
    parent.children_.push_back(std::move(child));
  }

  // The component joins the object before its fields are read, so after a bad field it is left
  // half filled; the recorded error then makes the build of its object return null.
  void addComponent(const Json& node, SceneObject& object) {
    if (!node.is_object()) return fail("expected a component object");
    if (!node.contains("type") || !node["type"].is_string())
      return fail("a component needs a \"type\"");
    const std::string typeName = node["type"].get<std::string>();
    const TypeInfo* type = world_.types().find(typeName);
    if (!type) {
      Entered e(*this, "type");
      return fail(fmt::format("unknown component type \"{}\"", typeName));
    }
    Behaviour& behaviour = object.addComponent(type->create());
    for (const auto& [key, value] : node.items()) {
      if (key == "type" || key == "comment") continue;
      Entered e(*this, key);
      if (key == "enabled") {
        if (!value.is_boolean()) return fail("expected true or false");
        behaviour.enabled_ = value.get<bool>();
        continue;
      }
      if (!readField(*type, behaviour, object, key, value)) return;
    }
    // The constraints compare the JSON lists with one another, so they are looked at once, after
    // all the fields have been read without error.
    checkConstraints(*type, node);
  }

  // Reads one JSON value into one field through the type's own reader. A false result means the
  // error is already recorded, and callers just return.
  bool readField(const TypeInfo& type, Behaviour& behaviour, SceneObject& object,
                 const std::string& key, const Json& value) {
    const FieldInfo* field = type.field(key);
    if (!field) {
      fail(fmt::format("{} has no field \"{}\"", type.name, key));
      return false;
    }
    // While the reader runs, self_ tells deferReference() which object a relative path starts
    // from. It is put back and not cleared, because a reader may call prefab(), which builds other
    // objects and reads their fields before this one is finished.
    SceneObject* savedSelf = std::exchange(self_, &object);
    bool ok = false;
    try {
      ok = field->read(behaviour, value, *this);
    } catch (const std::exception& e) {
      fail(exceptionReason(e));
    }
    self_ = savedSelf;
    // If the reader threw or recorded a more exact fault, this general message is dropped, as
    // fail() keeps the first one.
    if (!ok) fail(fmt::format("expected {}, found {}", field->kind, kindOf(value)));
    return !failed();
  }

  // Judges the component's JSON node and not the behaviour. An absent field and a null one both
  // count as not present.
  void checkConstraints(const TypeInfo& type, const Json& node) {
    // Gives 0 for a field that is missing or is no list, which makes the comparisons below work
    // without special cases.
    auto size = [&node](const std::string& name) -> std::size_t {
      return node.contains(name) && node[name].is_array() ? node[name].size() : 0;
    };
    for (const FieldInfo& f : type.fields) {
      if (failed()) return;
      const bool present = node.contains(f.name) && !node[f.name].is_null();
      if (f.required && !present) return fail(fmt::format("{} needs \"{}\"", type.name, f.name));
      // Comes before the test for presence on purpose: a missing list counts as 0 entries, so a
      // minimum of 2 refuses a component that leaves the list out. The exact and relative counts
      // apply only to a list that is present.
      if (f.minimumCount && size(f.name) < *f.minimumCount)
        return fail(fmt::format("{} needs at least {} entries in \"{}\", not {}", type.name,
                                *f.minimumCount, f.name, size(f.name)));
      if (!present) continue;
      Entered e(*this, f.name);
      if (f.exactCount && size(f.name) != *f.exactCount)
        return fail(fmt::format("\"{}\" must hold exactly {} entries, not {}", f.name,
                                *f.exactCount, size(f.name)));
      if (!f.atLeastAsField.empty() && size(f.name) < size(f.atLeastAsField))
        return fail(fmt::format("\"{}\" must hold at least as many entries as \"{}\" ({}), not {}",
                                f.name, f.atLeastAsField, size(f.atLeastAsField), size(f.name)));
      // If the other list is missing its size is 0, so a list with entries is refused here, while
      // the "at least as many" rule above would accept it.
      if (!f.asManyAsField.empty() && size(f.name) != size(f.asManyAsField))
        return fail(fmt::format("\"{}\" must hold one entry for each of \"{}\" ({}), not {}",
                                f.name, f.asManyAsField, size(f.asManyAsField), size(f.name)));
    }
  }

  // Builds the prefab's own tree first and then lays this node's keys, components, children and
  // overrides over it. By then the referring file and its scope are current again, so faults in
  // these parts name that file and their references resolve in it.
  std::unique_ptr<SceneObject> buildInstance(const Json& node) {
    const Json& pathValue = node["prefab"];
    if (!pathValue.is_string()) {
      Entered e(*this, "prefab");
      fail("expected the path of a prefab file");
      return nullptr;
    }
    const std::string path = pathValue.get<std::string>();
    static const std::set<std::string> keys = {"prefab",   "name",      "tag",    "active",
                                               "position", "rotation",  "scale",  "components",
                                               "children", "overrides", "comment"};
    for (const auto& [key, value] : node.items()) {
      if (!keys.contains(key)) {
        Entered e(*this, key);
        fail(fmt::format("unknown key \"{}\"", key));
        return nullptr;
      }
    }
    // prefabStack_ holds the instances now being built, outermost first. With "a" and "b" on it,
    // meeting "a" again reports "a -> b -> a". Paths are compared as written; a cycle spelt in
    // varying ways is ended by the depth limit instead.
    if (std::find(prefabStack_.begin(), prefabStack_.end(), path) != prefabStack_.end()) {
      std::string chain;
      for (const std::string& p : prefabStack_)
        chain += p + " -> ";
      Entered e(*this, "prefab");
      fail(fmt::format("prefab \"{}\" includes itself ({}{})", path, chain, path));
      return nullptr;
    }
    std::shared_ptr<const Json> root;
    {
      // Entered only for the reading, so that a path that cannot be used is blamed on this node's
      // "prefab" key.
      Entered e(*this, "prefab");
      root = prefabRoot(path);
    }
    if (!root) return nullptr;
    prefabStack_.push_back(path);
    std::unique_ptr<SceneObject> object = buildPrefabRoot(path, *root);
    // The path leaves the stack as soon as its tree is built, so the same prefab may appear again
    // beside this instance or among the children added below.
    prefabStack_.pop_back();
    if (!object || failed()) return nullptr;

    applyObjectKeys(node, *object);
    if (node.contains("components")) addComponents(node["components"], *object);
    if (node.contains("children")) addChildren(node["children"], *object);
    // Overrides come last so that their paths can also reach the children this node has just
    // added.
    if (node.contains("overrides")) applyOverrides(node["overrides"], *object, path);
    return failed() ? nullptr : std::move(object);
  }

  // A key is a path below the instance's root, with an optional component: "Wing/Lamp" changes
  // that object's own keys, "Wing/Lamp#Light" changes fields of its Light component, and "." or
  // "#Light" mean the root itself.
  void applyOverrides(const Json& overrides, SceneObject& root, const std::string& prefabPath) {
    Entered e(*this, "overrides");
    if (!overrides.is_object()) return fail("expected an object of overrides");
    for (const auto& [key, value] : overrides.items()) {
      if (failed()) return;
      Entered entry(*this, key);
      std::string_view path = key;
      std::string_view typeName;
      if (const std::size_t hash = path.find('#'); hash != std::string_view::npos) {
        typeName = path.substr(hash + 1);
        path = path.substr(0, hash);
      }
      SceneObject* target = path.empty() || path == "." ? &root : root.findChild(path);
      if (!target) return fail(fmt::format("prefab \"{}\" has no object \"{}\"", prefabPath, path));
      if (!value.is_object()) return fail("expected an object");
      if (typeName.empty()) {
        applyObjectKeys(value, *target, true);
        continue;
      }
      Behaviour* component = world_.types().componentNamed(*target, typeName);
      if (!component)
        return fail(fmt::format("\"{}\" has no component {}", std::string(path), typeName));
      const TypeInfo& type = *world_.types().typeOf(*component);
      for (const auto& [field, fieldValue] : value.items()) {
        Entered f(*this, field);
        if (field == "enabled") {
          if (!fieldValue.is_boolean()) return fail("expected true or false");
          component->enabled_ = fieldValue.get<bool>();
          continue;
        }
        // A reference set here starts from the overridden object if it is relative; otherwise it
        // is looked up in the scope of the file that holds the override, not in the prefab's.
        if (!readField(type, *component, *target, field, fieldValue)) return;
      }
    }
  }

  // Adds one prefab instance per waypoint as a child of `container`, each turned along the course.
  // An empty list of waypoints is accepted and adds nothing.
  void addCourse(const Json& course, SceneObject& container) {
    Entered e(*this, "course");
    if (!course.is_object() || !course.contains("prefab") || !course.contains("waypoints"))
      return fail("a course needs \"prefab\" and \"waypoints\"");
    static const std::set<std::string> keys = {"prefab", "waypoints", "itemName", "overrides",
                                               "comment"};
    for (const auto& [key, value] : course.items()) {
      if (!keys.contains(key)) {
        Entered k(*this, key);
        return fail(fmt::format("unknown key \"{}\"", key));
      }
    }
    std::string itemName;
    if (course.contains("itemName")) {
      Entered n(*this, "itemName");
      if (!course["itemName"].is_string()) return fail("expected text");
      itemName = course["itemName"].get<std::string>();
    }
    const Json& waypoints = course["waypoints"];
    std::vector<glm::vec3> points(waypoints.is_array() ? waypoints.size() : 0);
    {
      // The positions are checked here, although buildInstance() checks them again, because here a
      // fault can still be reported with the index of its waypoint.
      Entered w(*this, "waypoints");
      if (!waypoints.is_array()) return fail("expected a list of positions");
      if (points.size() > SceneReader::kMaxWaypoints)
        return fail(fmt::format("a course has at most {} waypoints, not {}",
                                SceneReader::kMaxWaypoints, points.size()));
      for (std::size_t i = 0; i < points.size(); ++i) {
        Entered p(*this, std::to_string(i));
        if (!readVec3(waypoints[i], points[i])) return fail("expected a list of 3 numbers");
        if (std::string problem = transformProblem(points[i], false); !problem.empty())
          return fail(problem);
      }
    }
    for (std::size_t i = 0; i < points.size() && !failed(); ++i) {
      // Each waypoint becomes an ordinary instance node and takes the same path as one written by
      // hand. With the itemName "Gate", three waypoints give "Gate 1", "Gate 2" and "Gate 3";
      // without it the prefab's name stays.
      Json item = {{"prefab", course["prefab"]}, {"position", waypoints[i]}};
      if (!itemName.empty()) item["name"] = fmt::format("{} {}", itemName, i + 1);
      if (course.contains("overrides")) item["overrides"] = course["overrides"];
      // An item faces the next waypoint, the last one keeps the direction of the final leg, and a
      // lone one faces +z. For (0,0,0), (0,0,10), (10,0,10) the headings are (0,0,10), (10,0,0),
      // (10,0,0).
      const glm::vec3 heading = i + 1 < points.size() ? points[i + 1] - points[i]
                                : i > 0               ? points[i] - points[i - 1]
                                                      : glm::vec3(0, 0, 1);
      std::unique_ptr<SceneObject> instance = buildInstance(item);
      if (!instance) return;
      // Set after the instance is complete, so the heading replaces any rotation that the prefab
      // or the overrides gave its root.
      instance->transform().setLocalRotation(lookRotation(heading));
      adoptChild(container, std::move(instance));
    }
  }

  // Relative paths start at the object that holds the reference. Other paths start at the scope:
  // in a prefab "Wing/Lamp" is sought below the prefab's root, whose own name is left out, while
  // in a scene the first part must name a root object.
  SceneObject* resolve(const Deferred& d, std::string_view path) {
    if (path == "." || path == ".." || path.starts_with("./") || path.starts_with("../"))
      return d.self ? d.self->findChild(path) : nullptr;
    while (path.starts_with("/"))
      path.remove_prefix(1);
    if (d.scope != 0) {
      SceneObject* root = scopes_[d.scope];
      return root ? root->findChild(path) : nullptr;
    }
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    // roots_ is set only by buildRoots(). A prefab built by itself has no scope 0 references, so
    // it does not get here. Root names may repeat: if the first "Gate" has no "Lamp", "Gate/Lamp"
    // goes on to the next "Gate".
    for (const auto& root : *roots_) {
      if (root->name() != rootName) continue;
      if (slash == std::string_view::npos) return root.get();
      if (SceneObject* found = root->findChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
  }

  SceneReader& reader_;
  World& world_;
  std::string error_;
  std::string file_;
  std::vector<std::string> tokens_;
  std::vector<std::string> prefabStack_;
  // Indexed by Deferred::scope. Entry 0 stays null and stands for the scene's roots; the others
  // hold the root of one built prefab each, without owning it.
  std::vector<SceneObject*> scopes_;
  std::size_t scope_ = 0;
  SceneObject* self_ = nullptr;
  std::vector<Deferred> deferred_;
  std::vector<std::unique_ptr<SceneObject>>* roots_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> discard_;
  int depth_ = 0;
  std::size_t objects_ = 0;

 public:
  void setFile(std::string file) { file_ = std::move(file); }
};

SceneReader::SceneReader(World& world, std::filesystem::path assetsDir)
    : world_(world), assetsDir_(std::move(assetsDir)) {}

// Looks in three places: placeOfName_ maps a path as written to its place in the assets folder,
// reading_ lists the files of the scene being read, and cache_ keeps parsed files between loads.
// Within one scene load a parsed file is not looked at again, so all its uses see the same
// contents.
std::shared_ptr<const Json> SceneReader::readJson(const std::string& file, std::string& error) {
  namespace fs = std::filesystem;
  // A scene names the same prefab many times: its file is looked at the first time only.
  if (reading_)
    if (auto place = placeOfName_.find(file); place != placeOfName_.end())
      if (auto it = reading_->find(place->second); it != reading_->end() && it->second.json)
        return it->second.json;
  const fs::path relative(file);
  std::error_code ec;
  const fs::path base =
      reading_ && !realAssets_.empty() ? realAssets_ : fs::weakly_canonical(assetsDir_, ec);
  const fs::path full = fs::weakly_canonical(assetsDir_ / relative, ec);
  // With the assets in /g/assets, "p/x.json" gives "p/x.json", but "../x.json" gives "../x.json",
  // whose first part shows that it leaves the folder. Links are resolved beforehand, so one that
  // leads outside is refused too.
  const fs::path inside = full.lexically_relative(base);
  if (file.empty() || relative.is_absolute() || ec || inside.empty() || *inside.begin() == "..") {
    error = fmt::format("path \"{}\" leaves the assets folder", file);
    return nullptr;
  }
  // Different spellings of one file, such as "p/x.json" and "p/../p/x.json", share this key and
  // therefore one cache entry.
  const std::string key = inside.generic_string();
  if (reading_) {
    realAssets_ = base;
    placeOfName_.insert_or_assign(file, key);
    if (auto it = reading_->find(key); it != reading_->end() && it->second.json)
      return it->second.json;
  }
  // Taken before the text is read: if the file changes in between, the cached stamp is the older
  // one and the next comparison causes a fresh read.
  const FileStamp stamp = fileStamp(full);
  auto cached = cache_.find(key);
  if (cached == cache_.end() || cached->second.stamp != stamp) {
    // The old contents go before the new ones are read, so a failed read or parse cannot leave
    // them in the cache. Builds that still hold the old JSON keep it alive through their
    // shared_ptr.
    if (cached != cache_.end()) cache_.erase(cached);
    std::string why;
    const std::optional<std::string> text = readRegularFile(full, why);
    // A file that could not be read is still one the scene is made of: mending it matters.
    if (reading_) reading_->emplace(key, ReadFile{nullptr, stamp});
    if (!text) {
      error = fmt::format("file \"{}\" cannot be read ({})", file, why);
      return nullptr;
    }
    std::optional<Json> parsed = parseJsonText(*text, file, error);
    if (!parsed) return nullptr;
    cached = cache_.emplace(key, ReadFile{std::make_shared<const Json>(std::move(*parsed)), stamp})
                 .first;
  }
  // Has to overwrite: when the file was read just now, an entry without JSON was already put there
  // above.
  if (reading_) reading_->insert_or_assign(key, cached->second);
  return cached->second.json;
}

// On failure `error` is set and `roots` is empty, but `files` still lists what was looked at up to
// then.
StagedScene SceneReader::readScene(const std::string& file) {
  StagedScene staged;
  reading_ = &staged.files;
  struct Done {
    SceneReader& reader;
    // reading_ points into the local `staged`, so it must be cleared on every return. The names
    // and the resolved folder are dropped with it, as they hold for one load only.
    ~Done() {
      reader.reading_ = nullptr;
      reader.realAssets_.clear();
      reader.placeOfName_.clear();
    }
  } done{*this};
  std::shared_ptr<const Json> json = readJson(file, staged.error);
  if (!json) return staged;
  SceneBuild build(*this, world_);
  build.setFile(file);
  if (!json->is_object() || !json->contains("format") || (*json)["format"] != kFormat) {
    staged.error = file + ":/format: expected \"format\": " + std::to_string(kFormat);
    return staged;
  }
  if (!json->contains("objects")) {
    staged.error = file + ":/: a scene file needs \"objects\"";
    return staged;
  }
  if (std::string key = unknownTopKey(*json, {"format", "objects", "comment"}); !key.empty()) {
    staged.error = fmt::format("{}:/{}: unknown key \"{}\"", file, jsonPointerToken(key), key);
    return staged;
  }
  try {
    build.buildRoots((*json)["objects"], staged.roots);
    if (!build.failed()) build.resolveReferences();
  } catch (const std::exception& e) {
    // Every known fault is reported where it is found; this is the net for any other.
    build.failRaw(file + ": " + exceptionReason(e));
  }
  if (build.failed()) {
    // Drops the roots that were finished before the fault, so a scene is staged whole or not at
    // all.
    staged.roots.clear();
    staged.error = build.error();
  }
  return staged;
}

// Builds the prefab once, resolves its references and throws the result away. Returns "" when
// nothing is wrong.
std::string SceneReader::checkPrefab(const std::string& file) {
  SceneBuild build(*this, world_);
  build.setFile(file);
  try {
    if (build.prefab(file) && !build.failed()) build.resolveReferences();
  } catch (const std::exception& e) {
    build.failRaw(file + ": " + exceptionReason(e));
  }
  return build.error();
}

// Makes a new copy from the JSON the asset already holds; only prefabs nested in it go through
// readJson(). A fault is written to the world's log and gives null, so callers must be ready for
// null.
std::unique_ptr<SceneObject> SceneReader::buildPrefab(const PrefabAsset& prefab) {
  if (!prefab.root) return nullptr;
  SceneBuild build(*this, world_);
  std::unique_ptr<SceneObject> object;
  try {
    object = build.buildPrefabRoot(prefab.path, *prefab.root);
    if (!build.failed()) build.resolveReferences();
  } catch (const std::exception& e) {
    build.failRaw(prefab.path + ": " + exceptionReason(e));
  }
  if (build.failed()) {
    world_.log().write(build.error());
    return nullptr;
  }
  return object;
}

}  // namespace aloft
