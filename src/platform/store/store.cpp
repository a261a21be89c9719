/*
 * Answers reads from a sorted table in memory and tells the backend of a write only once the table
 * holds it. Integer and string writes end in one template, which drops a write of the value
 * already held before the change count or the backend sees it. When everything is replaced, the
 * backend's answer decides whether the new table stays. Around this, text is turned into values,
 * and the table into JSON.
 */
#include "platform/store/store.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "platform/core/world.h"
#include "platform/store/memory_store.h"
#include "platform/store/sqlite_store.h"

namespace aloft {

// Until the program or a test installs another backend, a world keeps its progress in memory.
Store& World::store() {
  return service<Store, MemoryStore>();
}

template <class T, class V>
void Store::put(std::string_view key, const V& value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    it = values_.emplace(std::string(key), T(value)).first;
  } else if (const T* held = std::get_if<T>(&it->second); held && *held == value) {
    return;
  } else {
    // Reached for a new value and also for a change of type: get_if gives null when the key holds
    // a string and an integer comes in.
    it->second = T(value);
  }
  ++changes_;
  saved(it->first, it->second);
}

std::int32_t Store::readInt(std::string_view key, std::int32_t fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const auto* value = std::get_if<std::int32_t>(&it->second);
  return value ? *value : fallback;
}

std::string Store::readString(std::string_view key, std::string_view fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(fallback);
  const auto* value = std::get_if<std::string>(&it->second);
  return value ? *value : std::string(fallback);
}

void Store::writeInt(std::string_view key, std::int32_t value) {
  put<std::int32_t>(key, value);
}

void Store::writeString(std::string_view key, std::string_view value) {
  put<std::string>(key, value);
}

void Store::write(std::string_view key, const StoreValue& value) {
  if (const auto* i = std::get_if<std::int32_t>(&value))
    writeInt(key, *i);
  else
    writeString(key, std::get<std::string>(value));
}

void Store::eraseAll() {
  values_.clear();
  ++changes_;
  erased();
}

bool Store::replaceAll(StoreEntries entries) {
  // After the swap `entries` holds the old keys, so a failed replaced() can be undone by swapping
  // again, with changes_ untouched.
  values_.swap(entries);
  if (replaced()) {
    ++changes_;
    return true;
  }
  values_.swap(entries);  // the files still hold the old keys
  return false;
}

StoreValue storeValueFromText(std::string_view text) {
  std::int32_t number = 0;
  const char* end = text.data() + text.size();
  auto [last, error] = std::from_chars(text.data(), end, number);
  // The whole text must parse: "-7" becomes an integer, while "12a" stops early, "2147483648" is
  // out of range and "+5" is not accepted, so these stay strings.
  if (!text.empty() && error == std::errc() && last == end) return number;
  return std::string(text);
}

std::string storeAsJsonLine(const Store& store) {
  // Bytes that are not UTF-8 (the store keeps whatever it was given) become U+FFFD.
  auto quoted = [](const std::string& text) {
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  };
  std::string line = "{\"store\": {";
  bool first = true;
  for (const auto& [key, value] : store.entries()) {
    if (!first) line += ", ";
    first = false;
    line += quoted(key);
    line += ": ";
    if (const auto* i = std::get_if<std::int32_t>(&value))
      line += std::to_string(*i);
    else
      line += quoted(std::get<std::string>(value));
  }
  line += "}}";
  return line;
}

std::unique_ptr<Store> openProgressStore(const std::filesystem::path& folder, Log& log) {
  StoreEntries saved;
  ProgressKeeping why = ProgressKeeping::NotKept;
  if (std::unique_ptr<SqliteStore> store = SqliteStore::open(folder, log, &saved, &why))
    return store;
  // A null store may still have left readable progress in `saved`; it is moved on here so the run
  // can start from it.
  return std::make_unique<MemoryStore>(std::move(saved), why);
}

}  // namespace aloft
