/*
 * Turns JSON values from scene files into typed fields, and looks up registered types, their
 * fields and their operations by name. A codec's read() returns false when the value does not fit,
 * and some also give the load context a more exact message. References to objects cannot be
 * settled while reading, so they are handed to the context as callbacks that run later and return
 * "" or an error. A click list joins both halves: its callback finds a component through the
 * registry, checks the argument and fills in the action that run() later invokes.
 */
#include "platform/core/type_registry.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "platform/core/scene_object.h"

namespace aloft {

std::string_view argumentKindName(ArgumentKind kind) {
  switch (kind) {
    case ArgumentKind::None:
      return "no argument";
    case ArgumentKind::Int:
      return "a whole number";
    case ArgumentKind::Float:
      return "a number";
    case ArgumentKind::String:
      return "text";
    case ArgumentKind::Bool:
      return "true or false";
  }
  return "?";
}

std::string jsonKindName(const Json& j) {
  if (j.is_null()) return "null";
  if (j.is_boolean()) return "true or false";
  // Tested before the general number case, which is also true for whole numbers.
  if (j.is_number_integer() || j.is_number_unsigned()) return "a whole number";
  if (j.is_number()) return "a number";
  if (j.is_string()) return "text";
  if (j.is_array()) return "a list";
  return "an object";
}

std::string missingComponentMessage(const SceneObject& object) {
  return fmt::format("\"{}\" has no component of the type this field needs", object.path());
}

// Does nothing when the target resolves to null or no operation was bound, so a click whose
// reference failed to resolve is harmless to run.
void ClickAction::run() const {
  if (Behaviour* b = target.get(); b && operation) operation->invoke(*b, argument);
}

const FieldInfo* TypeInfo::field(std::string_view fieldName) const {
  for (const FieldInfo& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

const Operation* TypeInfo::operation(std::string_view operationName) const {
  for (const Operation& o : operations)
    if (o.name == operationName) return &o;
  return nullptr;
}

void TypeRegistry::insert(TypeInfo info) {
  // A type registered again replaces the old entry in place. Together with the separate allocation
  // of each TypeInfo, this keeps the pointers returned by find() valid as the registry grows.
  for (auto& existing : types_)
    if (existing->name == info.name) {
      *existing = std::move(info);
      return;
    }
  types_.push_back(std::make_unique<TypeInfo>(std::move(info)));
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  for (const auto& t : types_)
    if (t->name == name) return t.get();
  return nullptr;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
  for (const auto& t : types_)
    if (t->type == type) return t.get();
  return nullptr;
}

// Returns the first match in component order; behaviours whose type is not registered are passed
// over.
Behaviour* TypeRegistry::componentNamed(const SceneObject& object,
                                        std::string_view typeName) const {
  for (const auto& c : object.components()) {
    const TypeInfo* t = typeOf(*c);
    if (t && t->name == typeName) return c.get();
  }
  return nullptr;
}

bool FieldCodec<bool>::read(const Json& j, bool& out, LoadContext&) {
  if (!j.is_boolean()) return false;
  out = j.get<bool>();
  return true;
}

bool FieldCodec<int>::read(const Json& j, int& out, LoadContext& ctx) {
  if (!j.is_number_integer() && !j.is_number_unsigned()) return false;
  // Unsigned values are checked before the signed read below, which would wrap the largest ones:
  // 18446744073709551615 would turn into -1 and pass the range test. A value such as 3000000000
  // stops here, while -3000000000 is caught by the second test.
  if (j.is_number_unsigned() && j.get<std::uint64_t>() > std::numeric_limits<int>::max()) {
    ctx.fail("the number is too large");
    return false;
  }
  const std::int64_t v = j.get<std::int64_t>();
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
    ctx.fail("the number is out of range");
    return false;
  }
  out = static_cast<int>(v);
  return true;
}

bool FieldCodec<float>::read(const Json& j, float& out, LoadContext&) {
  if (!j.is_number()) return false;
  out = j.get<float>();
  // A number such as 1e300 is valid JSON but becomes infinite as a float, so it is refused. By
  // then out has already been overwritten.
  return std::isfinite(out);
}

bool FieldCodec<double>::read(const Json& j, double& out, LoadContext&) {
  if (!j.is_number()) return false;
  out = j.get<double>();
  return std::isfinite(out);
}

bool FieldCodec<std::string>::read(const Json& j, std::string& out, LoadContext&) {
  if (!j.is_string()) return false;
  out = j.get<std::string>();
  return true;
}

namespace {
template <int N, class V>
bool readNumbers(const Json& j, V& out) {
  // The length must match exactly. A bad element further on leaves the earlier ones already
  // written to out.
  if (!j.is_array() || j.size() != N) return false;
  for (int i = 0; i < N; ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
    if (!std::isfinite(out[i])) return false;  // too large for a float
  }
  return true;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

bool FieldCodec<glm::vec2>::read(const Json& j, glm::vec2& out, LoadContext&) {
  return readNumbers<2>(j, out);
}

bool FieldCodec<glm::vec3>::read(const Json& j, glm::vec3& out, LoadContext&) {
  return readNumbers<3>(j, out);
}

// Accepts "#RRGGBB", "#RRGGBBAA", or a list of three or four numbers; alpha is 1 when it is left
// out. List values are taken as they are, without limiting them to 0..1.
bool FieldCodec<glm::vec4>::read(const Json& j, glm::vec4& out, LoadContext&) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float channels[4] = {0, 0, 0, 1};
    // Seven characters give three rounds and nine give four, so alpha is only overwritten when
    // present. "#FF8000" yields 1, 128/255 = 0.502, 0 and the preset alpha of 1.
    for (std::size_t c = 0; c * 2 + 1 < s.size(); ++c) {
      const int hi = hexDigit(s[1 + c * 2]);
      const int lo = hexDigit(s[2 + c * 2]);
      if (hi < 0 || lo < 0) return false;
      channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
  }
  if (j.is_array() && j.size() == 3) {
    glm::vec3 rgb;
    if (!readNumbers<3>(j, rgb)) return false;
    out = glm::vec4(rgb, 1.0f);
    return true;
  }
  return readNumbers<4>(j, out);
}

bool FieldCodec<Ref<SceneObject>>::read(const Json& j, Ref<SceneObject>& out, LoadContext& ctx) {
  // Null counts as a valid value and leaves the field's default in place.
  if (j.is_null()) return true;
  if (!j.is_string()) return false;
  // The callback keeps a reference to the field itself, so the field must not move or be destroyed
  // before the references are resolved. Returning true here only means that the text was accepted;
  // a missing object shows up later.
  ctx.deferReference(j.get<std::string>(), [&out](SceneObject& object, std::string_view type) {
    if (!type.empty()) return std::string("an object reference takes no \"#Type\"");
    out = &object;
    return std::string();
  });
  return true;
}

bool FieldCodec<PrefabAsset>::read(const Json& j, PrefabAsset& out, LoadContext& ctx) {
  if (j.is_null()) return true;
  if (!j.is_string()) return false;
  out.path = j.get<std::string>();
  out.root = ctx.prefab(out.path);
  return out.root != nullptr;
}

namespace {

// The argument pointer is null when the click has no "argument" key. An operation without an
// argument accepts that or an explicit null; the other kinds need a value.
bool argumentMatches(ArgumentKind kind, const Json* argument, Argument& out) {
  switch (kind) {
    case ArgumentKind::None:
      out = std::monostate{};
      return argument == nullptr || argument->is_null();
    case ArgumentKind::Int: {
      // Whole numbers only: 3.0 is refused here, whereas the Float case below accepts both 3 and
      // 3.0.
      if (!argument || !argument->is_number_integer()) return false;
      if (argument->is_number_unsigned() &&
          argument->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<int>::max()))
        return false;
      const std::int64_t v = argument->get<std::int64_t>();
      if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
      out = static_cast<int>(v);
      return true;
    }
    case ArgumentKind::Float:
      if (!argument || !argument->is_number() || !std::isfinite(argument->get<float>()))
        return false;
      out = argument->get<float>();
      return true;
    case ArgumentKind::String:
      if (!argument || !argument->is_string()) return false;
      out = argument->get<std::string>();
      return true;
    case ArgumentKind::Bool:
      if (!argument || !argument->is_boolean()) return false;
      out = argument->get<bool>();
      return true;
  }
  return false;
}

}  // namespace

bool FieldCodec<ClickList>::read(const Json& j, ClickList& out, LoadContext& ctx) {
  if (!j.is_array()) return false;
  out.clear();
  // Sized once, before any callback is created: each one holds a reference to its element, and
  // growing the list later would leave those references dangling.
  out.resize(j.size());
  // A faulty entry clears this flag but does not end the loop, so one load reports the faults of
  // all entries.
  bool ok = true;
  for (std::size_t i = 0; i < j.size(); ++i) {
    ListReadScope scope(ctx, i);
    const Json& entry = j[i];
    if (!entry.is_object() || !entry.contains("target") || !entry["target"].is_string() ||
        !entry.contains("operation") || !entry["operation"].is_string()) {
      ctx.fail("a click needs \"target\" (a path) and \"operation\" (a name)");
      ok = false;
      continue;
    }
    for (const auto& [key, value] : entry.items()) {
      if (key != "target" && key != "operation" && key != "argument") {
        ctx.fail(fmt::format("unknown key \"{}\" in a click", key));
        ok = false;
      }
    }
    const std::string operation = entry["operation"].get<std::string>();
    // Keeps a missing argument apart from an explicit null. It is a copy, captured by value, so
    // the callback does not depend on the JSON document still existing.
    std::optional<Json> argument;
    if (entry.contains("argument")) argument = entry["argument"];
    ClickAction& action = out[i];
    const TypeRegistry& registry = ctx.registry();
    ctx.deferReference(
        entry["target"].get<std::string>(),
        [&action, &registry, operation, argument](SceneObject& object, std::string_view typeName) {
          // Takes the first component that has the operation, limited to the named type if the
          // target gives one. Once such a component is found, an argument of the wrong kind is an
          // error; later components are not tried.
          for (const auto& component : object.components()) {
            const TypeInfo* type = registry.typeOf(*component);
            if (!type || (!typeName.empty() && type->name != typeName)) continue;
            const Operation* op = type->operation(operation);
            if (!op) continue;
            if (!argumentMatches(op->argument, argument ? &*argument : nullptr, action.argument))
              return fmt::format("{}.{} takes {}", type->name, operation,
                                 argumentKindName(op->argument));
            // Set only after the argument has been accepted, so a refused click stays unbound. The
            // operation pointer leads into the registry's own data, which must therefore outlive
            // the action.
            action.target = component.get();
            action.operation = op;
            return std::string();
          }
          return fmt::format("\"{}\" has no operation \"{}\"{}", object.path(), operation,
                             typeName.empty() ? "" : " on " + std::string(typeName));
        });
  }
  return ok;
}

}  // namespace aloft
