#pragma once
// The progress store: named 32-bit integers and strings that outlive a run of the game.
//
// Semantics every backend keeps:
//   - keys are exact, case-sensitive strings; a key holds one integer or one string;
//   - every read passes a default, returned when the key is absent or holds the other type;
//   - a write replaces the value and is visible to every later read at once;
//   - keys the game does not know are kept as they are;
//   - flush() makes everything written so far durable.
// Reads are answered from the table in memory that every backend keeps, so no read touches a
// disk; a backend only learns of changes (saved, erased) to persist them. Main thread only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "platform/core/service.h"

namespace aloft {

class Log;

using StoreValue = std::variant<std::int32_t, std::string>;
using StoreEntries = std::map<std::string, StoreValue, std::less<>>;

// Whether what the game writes now will outlive this run, and if not, why: what the runtime tells
// the player (the store itself only logs).
enum class ProgressKeeping {
  Kept,      // every write reaches the disk
  ReadOnly,  // the saved progress was read, but the folder or file cannot be written
  InUse,     // another running game holds the store; its saved progress was read
  NotKept,   // the store cannot be used at all; this run starts from nothing
  Failing,   // writes fail (a full disk); kept in memory until a flush succeeds
};

class Store : public Service {
 public:
  std::int32_t readInt(std::string_view key, std::int32_t fallback = 0) const;
  void writeInt(std::string_view key, std::int32_t value);
  std::string readString(std::string_view key, std::string_view fallback = {}) const;
  void writeString(std::string_view key, std::string_view value);
  void write(std::string_view key, const StoreValue& value);
  // Erases every key, known to the game or not.
  void eraseAll();
  // Puts `entries` in place of every key at once and makes that durable before it returns: a
  // crash at any moment leaves either the old keys or the new ones whole, never a mix. False when
  // the new keys could not be saved; the store then holds the old ones again.
  bool replaceAll(StoreEntries entries);
  // Makes every write so far durable (a no-op in memory).
  virtual void flush() = 0;
  // False when nothing outlives the process.
  virtual bool persistent() const = 0;
  // Kept for a working store and for one the game chose to keep in memory (tests, headless).
  ProgressKeeping keeping() const { return keeping_; }

  // Every key with its value, in key order.
  const StoreEntries& entries() const { return values_; }
  // Counts the writes that changed a value, the erasures and the replacements, so whoever keeps
  // a copy elsewhere can tell when to refresh it.
  std::uint64_t changes() const { return changes_; }

 protected:
  // A key's value changed (writes of the value it already holds do not call this).
  virtual void saved(std::string_view key, const StoreValue& value) = 0;
  virtual void erased() = 0;
  // Every key was just replaced (the table holds the new ones): saves them all in one step and
  // says whether that worked. A store without a disk has nothing to do.
  virtual bool replaced() { return true; }
  // Backends fill the table when they open, before the game reads anything.
  StoreEntries& table() { return values_; }
  void setKeeping(ProgressKeeping keeping) { keeping_ = keeping; }

 private:
  // Stores `value` as a T under `key`, telling the backend only of a change.
  template <class T, class V>
  void put(std::string_view key, const V& value);

  StoreEntries values_;
  std::uint64_t changes_ = 0;
  ProgressKeeping keeping_ = ProgressKeeping::Kept;
};

// What `--set KEY=VALUE` writes: an integer when the whole text is a 32-bit integer in decimal,
// the text as a string otherwise.
StoreValue storeValueFromText(std::string_view text);

// One line of JSON with every key: {"store": {"CoinCount": 25, "Sound": "muted"}}.
std::string storeAsJsonLine(const Store& store);

// The store the game runs on: SQLite in `folder`, or, when that cannot be used, an in-memory
// store (the reason and "progress will not be kept" are logged) whose keeping() says why.
std::unique_ptr<Store> openProgressStore(const std::filesystem::path& folder, Log& log);

}  // namespace aloft
