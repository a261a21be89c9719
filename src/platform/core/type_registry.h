#pragma once
// The name-to-factory table of behaviour types. Each type describes itself once, next to its class:
//
//   static void describe(TypeBuilder<Timer>& type) {
//     type.field("levelTime", &Timer::levelTime);
//     type.field("timerText", &Timer::timerText).required();
//     type.operation("StartTimer", &Timer::StartTimer);
//   }
//
// The scene loader reads fields through this table, checks what each field must hold, and binds
// button click lists to the operations listed here.

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace aloft {

using Json = nlohmann::json;
class SceneObject;
class TypeRegistry;

// What the loader offers a field reader while a file is read.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  // Records an error at the value being read.
  virtual void fail(std::string message) = 0;
  // Resolves `path` once every object of the file exists and calls `bind` with the object and the
  // "#Type" suffix of the path (empty when none); `bind` returns an error message or "".
  virtual void deferReference(const std::string& path,
                              std::function<std::string(SceneObject&, std::string_view)> bind) = 0;
  virtual const TypeRegistry& registry() const = 0;
  // A prefab file's parsed, expanded root object, for fields that spawn copies at run time.
  virtual std::shared_ptr<const Json> prefab(const std::string& path) = 0;
  // Moves the place that errors name into, and back out of, a part of the value.
  virtual void enter(const std::string& token) = 0;
  virtual void leave() = 0;
};

// How a field type is read from JSON. Other modules add specialisations for their own types.
template <class T, class Enable = void>
struct FieldCodec;

using Argument = std::variant<std::monostate, int, float, std::string, bool>;
enum class ArgumentKind { None, Int, Float, String, Bool };
std::string_view argumentKindName(ArgumentKind kind);

struct Operation {
  std::string name;
  ArgumentKind argument = ArgumentKind::None;
  std::function<void(Behaviour&, const Argument&)> invoke;
};

// One entry of a button's click list: call `operation` on `target` with `argument`.
struct ClickAction {
  Ref<Behaviour> target;
  const Operation* operation = nullptr;
  Argument argument;
  void run() const;
};
using ClickList = std::vector<ClickAction>;

// A prefab that a behaviour spawns copies of at run time (World::instantiate).
struct PrefabAsset {
  std::string path;
  std::shared_ptr<const Json> root;
  explicit operator bool() const { return root != nullptr; }
};

struct FieldInfo {
  std::string name;
  std::string kind;  // for messages: "number", "list of object references", ...
  bool required = false;
  std::optional<std::size_t> exactCount;
  std::optional<std::size_t> minimumCount;
  std::string atLeastAsField;  // a list field that must hold at least as many entries as this one
  std::string asManyAsField;   // a list field that must hold exactly as many entries as this one
  std::function<bool(Behaviour&, const Json&, LoadContext&)> read;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Behaviour>()> create;
  std::vector<FieldInfo> fields;
  std::vector<Operation> operations;

  const FieldInfo* field(std::string_view fieldName) const;
  const Operation* operation(std::string_view operationName) const;
};

template <class T>
class FieldBuilder {
 public:
  explicit FieldBuilder(FieldInfo& info) : info_(&info) {}
  FieldBuilder& required() {
    info_->required = true;
    return *this;
  }
  FieldBuilder& count(std::size_t n) {
    info_->exactCount = n;
    return *this;
  }
  FieldBuilder& minimum(std::size_t n) {
    info_->minimumCount = n;
    return *this;
  }
  FieldBuilder& atLeastAsMany(std::string otherListField) {
    info_->atLeastAsField = std::move(otherListField);
    return *this;
  }
  FieldBuilder& asManyAs(std::string otherListField) {
    info_->asManyAsField = std::move(otherListField);
    return *this;
  }

 private:
  FieldInfo* info_;
};

// Describes the scene fields and operations of T: a behaviour type, or a part of one (a member
// that holds some of the behaviour's fields, reached through part()).
template <class T>
class TypeBuilder {
 public:
  using Reach = std::function<T&(Behaviour&)>;
  explicit TypeBuilder(TypeInfo& info)
      : TypeBuilder(info, [](Behaviour& b) -> T& { return static_cast<T&>(b); }) {}
  TypeBuilder(TypeInfo& info, Reach reach) : info_(&info), reach_(std::move(reach)) {}

  // The builder of the part held in `member`: its fields and operations belong to this type.
  template <class Part, class Owner>
  TypeBuilder<Part> part(Part Owner::*member) {
    static_assert(std::is_base_of_v<Owner, T>);
    return TypeBuilder<Part>(
        *info_, [reach = reach_, member](Behaviour& b) -> Part& { return reach(b).*member; });
  }

  template <class M, class Owner>
  FieldBuilder<T> field(std::string name, M Owner::*member) {
    static_assert(std::is_base_of_v<Owner, T>);
    return add(std::move(name), FieldCodec<M>::kind(),
               [reach = reach_, member](Behaviour& b, const Json& j, LoadContext& ctx) {
                 return FieldCodec<M>::read(j, reach(b).*member, ctx);
               });
  }
  // A field read into element `index` of an array member: a run of numbered scene fields
  // ("levelone...", "leveltwo...") held as one array.
  template <class M, std::size_t N, class Owner>
  FieldBuilder<T> field(std::string name, std::array<M, N> Owner::*member, std::size_t index) {
    static_assert(std::is_base_of_v<Owner, T>);
    return add(std::move(name), FieldCodec<M>::kind(),
               [reach = reach_, member, index](Behaviour& b, const Json& j, LoadContext& ctx) {
                 return FieldCodec<M>::read(j, (reach(b).*member).at(index), ctx);
               });
  }

  template <class Owner>
  void operation(std::string name, void (Owner::*fn)()) {
    add(std::move(name), ArgumentKind::None,
        [reach = reach_, fn](Behaviour& b, const Argument&) { (reach(b).*fn)(); });
  }
  template <class Owner>
  void operation(std::string name, void (Owner::*fn)(int)) {
    add(std::move(name), ArgumentKind::Int, [reach = reach_, fn](Behaviour& b, const Argument& a) {
      (reach(b).*fn)(std::get<int>(a));
    });
  }
  template <class Owner>
  void operation(std::string name, void (Owner::*fn)(float)) {
    add(std::move(name), ArgumentKind::Float,
        [reach = reach_, fn](Behaviour& b, const Argument& a) {
          (reach(b).*fn)(std::get<float>(a));
        });
  }
  template <class Owner>
  void operation(std::string name, void (Owner::*fn)(bool)) {
    add(std::move(name), ArgumentKind::Bool, [reach = reach_, fn](Behaviour& b, const Argument& a) {
      (reach(b).*fn)(std::get<bool>(a));
    });
  }
  template <class Owner>
  void operation(std::string name, void (Owner::*fn)(const std::string&)) {
    add(std::move(name), ArgumentKind::String,
        [reach = reach_, fn](Behaviour& b, const Argument& a) {
          (reach(b).*fn)(std::get<std::string>(a));
        });
  }
  template <class Owner>
  void operation(std::string name, void (Owner::*fn)(std::string)) {
    add(std::move(name), ArgumentKind::String,
        [reach = reach_, fn](Behaviour& b, const Argument& a) {
          (reach(b).*fn)(std::get<std::string>(a));
        });
  }

 private:
  FieldBuilder<T> add(std::string name, std::string kind,
                      std::function<bool(Behaviour&, const Json&, LoadContext&)> read) {
    FieldInfo f;
    f.name = std::move(name);
    f.kind = std::move(kind);
    f.read = std::move(read);
    info_->fields.push_back(std::move(f));
    return FieldBuilder<T>(info_->fields.back());
  }
  void add(std::string name, ArgumentKind kind,
           std::function<void(Behaviour&, const Argument&)> invoke) {
    info_->operations.push_back({std::move(name), kind, std::move(invoke)});
  }
  TypeInfo* info_;
  Reach reach_;
};

class TypeRegistry {
 public:
  template <class T>
  void add(std::string name) {
    static_assert(std::is_base_of_v<Behaviour, T>);
    TypeInfo info;
    info.name = name;
    info.type = typeid(T);
    info.create = [] {
      auto made = std::make_unique<T>();
      made->hooks_ = Behaviour::hooksOf<T>();
      return std::unique_ptr<Behaviour>(std::move(made));
    };
    TypeBuilder<T> builder(info);
    if constexpr (requires { T::describe(builder); }) T::describe(builder);
    insert(std::move(info));
  }

  const TypeInfo* find(std::string_view name) const;
  const TypeInfo* find(std::type_index type) const;
  const TypeInfo* typeOf(const Behaviour& behaviour) const { return find(typeid(behaviour)); }
  const std::vector<std::unique_ptr<TypeInfo>>& types() const { return types_; }
  // A component of `object` registered as `typeName`, or null.
  Behaviour* componentNamed(const SceneObject& object, std::string_view typeName) const;

  // The game's content of one kind (a table from content_table.h), made on first use.
  template <class Table>
  Table& content() {
    std::shared_ptr<void>& slot = content_[std::type_index(typeid(Table))];
    if (!slot) slot = std::make_shared<Table>();
    return *static_cast<Table*>(slot.get());
  }
  // The table of that kind, or the runtime's own entries alone when the game has added none.
  template <class Table>
  const Table& contentOrBuiltIn() const {
    static const Table builtIn;
    auto it = content_.find(std::type_index(typeid(Table)));
    return it == content_.end() ? builtIn : *static_cast<const Table*>(it->second.get());
  }

 private:
  void insert(TypeInfo info);
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> content_;
};

// ---- Readers of the common field types ----

template <>
struct FieldCodec<bool> {
  static std::string kind() { return "true or false"; }
  static bool read(const Json& j, bool& out, LoadContext& ctx);
};
template <>
struct FieldCodec<int> {
  static std::string kind() { return "whole number"; }
  static bool read(const Json& j, int& out, LoadContext& ctx);
};
template <>
struct FieldCodec<float> {
  static std::string kind() { return "number"; }
  static bool read(const Json& j, float& out, LoadContext& ctx);
};
template <>
struct FieldCodec<double> {
  static std::string kind() { return "number"; }
  static bool read(const Json& j, double& out, LoadContext& ctx);
};
template <>
struct FieldCodec<std::string> {
  static std::string kind() { return "text"; }
  static bool read(const Json& j, std::string& out, LoadContext& ctx);
};
template <>
struct FieldCodec<glm::vec2> {
  static std::string kind() { return "list of 2 numbers"; }
  static bool read(const Json& j, glm::vec2& out, LoadContext& ctx);
};
template <>
struct FieldCodec<glm::vec3> {
  static std::string kind() { return "list of 3 numbers"; }
  static bool read(const Json& j, glm::vec3& out, LoadContext& ctx);
};
// Colours: [r, g, b] or [r, g, b, a], each 0 to 1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<glm::vec4> {
  static std::string kind() { return "colour"; }
  static bool read(const Json& j, glm::vec4& out, LoadContext& ctx);
};
template <>
struct FieldCodec<ClickList> {
  static std::string kind() { return "click list"; }
  static bool read(const Json& j, ClickList& out, LoadContext& ctx);
};
template <>
struct FieldCodec<PrefabAsset> {
  static std::string kind() { return "prefab path"; }
  static bool read(const Json& j, PrefabAsset& out, LoadContext& ctx);
};
template <>
struct FieldCodec<Ref<SceneObject>> {
  static std::string kind() { return "object reference"; }
  static bool read(const Json& j, Ref<SceneObject>& out, LoadContext& ctx);
};

template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Behaviour, T>>> {
  static std::string kind() { return "component reference"; }
  static bool read(const Json& j, Ref<T>& out, LoadContext& ctx) {
    if (j.is_null()) return true;
    if (!j.is_string()) {
      ctx.fail("expected a component reference (a path such as \"/Canvas/Panel#Type\")");
      return false;
    }
    const TypeRegistry& registry = ctx.registry();
    ctx.deferReference(j.get<std::string>(),
                       [&out, &registry](SceneObject& object, std::string_view typeName) {
                         return bindComponent(object, typeName, registry, out);
                       });
    return true;
  }
  static std::string bindComponent(SceneObject& object, std::string_view typeName,
                                   const TypeRegistry& registry, Ref<T>& out);
};

// "a whole number", "text", "a list", ... for messages about a value of the wrong kind.
std::string jsonKindName(const Json& value);

// Kept out of line: building it inline trips a false warning of g++ 12.
std::string missingComponentMessage(const SceneObject& object);

template <class T>
struct FieldCodec<std::vector<T>> {
  static std::string kind() { return "list of " + FieldCodec<T>::kind(); }
  static bool read(const Json& j, std::vector<T>& out, LoadContext& ctx);
};

// Reads each entry of a list through its own codec; errors name the entry's index.
class ListReadScope {
 public:
  ListReadScope(LoadContext& ctx, std::size_t index) : ctx_(ctx) {
    ctx.enter(std::to_string(index));
  }
  ~ListReadScope() { ctx_.leave(); }
  ListReadScope(const ListReadScope&) = delete;
  ListReadScope& operator=(const ListReadScope&) = delete;

 private:
  LoadContext& ctx_;
};

template <class T>
bool FieldCodec<std::vector<T>>::read(const Json& j, std::vector<T>& out, LoadContext& ctx) {
  if (!j.is_array()) {
    ctx.fail("expected a " + kind());
    return false;
  }
  out.clear();
  out.resize(j.size());
  bool ok = true;
  for (std::size_t i = 0; i < j.size(); ++i) {
    ListReadScope scope(ctx, i);
    if (!FieldCodec<T>::read(j[i], out[i], ctx)) {
      ctx.fail("expected " + FieldCodec<T>::kind() + ", found " + jsonKindName(j[i]));
      ok = false;
    }
  }
  return ok;
}

}  // namespace aloft

#include "platform/core/scene_object.h"

namespace aloft {

template <class T>
std::string FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Behaviour, T>>>::bindComponent(
    SceneObject& object, std::string_view typeName, const TypeRegistry& registry, Ref<T>& out) {
  T* found = nullptr;
  if (typeName.empty()) {
    found = object.component<T>();
  } else if (Behaviour* named = registry.componentNamed(object, typeName)) {
    found = dynamic_cast<T*>(named);
  }
  if (!found) return missingComponentMessage(object);
  out = found;
  return "";
}

}  // namespace aloft
