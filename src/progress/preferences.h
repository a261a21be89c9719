#pragma once
// Preferences: the mirror of four integer keys ("_sound", "_Level", "_LevelUnlock", "_score")
// used by the old level-grid flow. It is a service of the world: made and loaded from the world's
// store on first use, so every world (a run, a test case) starts from its own store and never sees
// the fields of another. The store is looked up in the world at every use, so a test may install
// its own store before or after the first use.

#include <cstdint>

#include "platform/core/service.h"

namespace aloft {

class Store;
class World;

class Preferences : public Service {
 public:
  // The world's preferences, loaded from its store on first use.
  static Preferences& of(World& world);
  explicit Preferences(World& world) : world_(world) {}

  // Each field <- its key, default 0.
  void Load();
  // The four fields to their keys, in the order "_sound", "_Level", "_LevelUnlock", "_score".
  void Save();
  // Erases every key of the store (not only the four), flushes, then loads (all fields 0).
  void Reset();

  // Setting a property stores the field and saves at once.
  std::int32_t Sound() const { return sound_; }
  void SetSound(std::int32_t value);
  std::int32_t Level() const { return level_; }
  void SetLevel(std::int32_t value);
  std::int32_t UnlockLevel() const { return levelUnlock_; }
  void SetUnlockLevel(std::int32_t value);
  std::int32_t Score() const { return score_; }
  void SetScore(std::int32_t value);

 private:
  Store& store() const;

  World& world_;
  std::int32_t sound_ = 0;
  std::int32_t level_ = 0;
  std::int32_t levelUnlock_ = 0;
  std::int32_t score_ = 0;
};

}  // namespace aloft
