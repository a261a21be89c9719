#pragma once
// Helpers for field readers of plain data: a name out of a fixed set ("directional", "top-left")
// and a JSON object whose keys are the members of a struct. Faults are load errors at the value.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/type_registry.h"

namespace aloft {

template <class T>
using NamedValues = std::vector<std::pair<std::string_view, T>>;

template <class T>
bool readNamedValue(const Json& j, T& out, LoadContext& ctx, const NamedValues<T>& names) {
  std::string allowed;
  for (const auto& [name, value] : names)
    allowed += (allowed.empty() ? "\"" : ", \"") + std::string(name) + "\"";
  if (!j.is_string()) {
    ctx.fail("expected one of " + allowed);
    return false;
  }
  const std::string text = j.get<std::string>();
  for (const auto& [name, value] : names) {
    if (name == text) {
      out = value;
      return true;
    }
  }
  ctx.fail("\"" + text + "\" is not one of " + allowed);
  return false;
}

// The place of a name in a content table (see content_table.h), with the same errors as above.
template <class Table>
bool readContentName(const Json& j, std::size_t& index, LoadContext& ctx, const Table& table) {
  if (!j.is_string()) {
    ctx.fail("expected one of " + table.quotedNames());
    return false;
  }
  const std::string text = j.get<std::string>();
  index = table.indexOf(text);
  if (index < table.size()) return true;
  ctx.fail("\"" + text + "\" is not one of " + table.quotedNames());
  return false;
}

template <class T>
std::string_view nameOf(const T& value, const NamedValues<T>& names) {
  for (const auto& [name, v] : names)
    if (v == value) return name;
  return "";
}

// Reads the keys of a JSON object into the members of a struct, each through its own codec, and
// refuses keys it was not asked for:
//   ObjectReader r(j, ctx);
//   r.member("color", m.color).member("opacity", m.opacity);
//   return r.finish();
class ObjectReader {
 public:
  ObjectReader(const Json& j, LoadContext& ctx) : json_(j), ctx_(ctx) {
    if (!j.is_object()) {
      ctx.fail("expected an object of named values");
      ok_ = false;
    }
  }

  template <class M>
  ObjectReader& member(std::string_view key, M& out) {
    known_.emplace_back(key);
    if (!json_.is_object()) return *this;
    auto it = json_.find(std::string(key));
    if (it == json_.end()) return *this;
    ctx_.enter(std::string(key));
    if (!FieldCodec<M>::read(*it, out, ctx_)) {
      ctx_.fail("expected a " + FieldCodec<M>::kind());
      ok_ = false;
    }
    ctx_.leave();
    return *this;
  }

  bool finish() {
    if (!json_.is_object()) return false;
    for (auto it = json_.begin(); it != json_.end(); ++it) {
      bool known = false;
      for (const std::string& k : known_)
        known = known || k == it.key();
      if (!known) {
        std::string keys;
        for (const std::string& k : known_)
          keys += (keys.empty() ? "\"" : ", \"") + k + "\"";
        ctx_.fail("unknown key \"" + it.key() + "\"; the keys are " + keys);
        ok_ = false;
      }
    }
    return ok_;
  }

 private:
  const Json& json_;
  LoadContext& ctx_;
  std::vector<std::string> known_;
  bool ok_ = true;
};

}  // namespace aloft
