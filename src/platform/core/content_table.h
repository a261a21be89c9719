#pragma once
// A table of named game content that scene fields refer to: mesh shapes, particle presets, clip
// recipes. The runtime defines each kind (and may seed built-in entries); the game fills it when it
// registers its types, and the loader checks every name a file uses against it. Entries are never
// removed, so a reference to one stays good for as long as the table lives.

#include <deque>
#include <string>
#include <string_view>
#include <utility>

namespace aloft {

template <class Value>
class ContentTable {
 public:
  struct Entry {
    std::string name;
    Value value;
  };

  // Adds `name`, or gives an existing name its new value; returns its index.
  std::size_t add(std::string name, Value value) {
    for (std::size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].name == name) {
        entries_[i].value = std::move(value);
        return i;
      }
    entries_.push_back({std::move(name), std::move(value)});
    return entries_.size() - 1;
  }

  // The index of `name`, or size() when absent.
  std::size_t indexOf(std::string_view name) const {
    for (std::size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].name == name) return i;
    return entries_.size();
  }
  const Value* find(std::string_view name) const {
    const std::size_t i = indexOf(name);
    return i < entries_.size() ? &entries_[i].value : nullptr;
  }
  const Entry& at(std::size_t index) const { return entries_[index]; }
  std::size_t size() const { return entries_.size(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

  // "a", "b", "c" — for load errors.
  std::string quotedNames() const {
    std::string out;
    for (const Entry& e : entries_)
      out += (out.empty() ? "\"" : ", \"") + e.name + "\"";
    return out;
  }

 private:
  std::deque<Entry> entries_;  // a deque keeps every entry in place as the table grows
};

}  // namespace aloft
