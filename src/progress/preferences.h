#pragma once
// Preferences: the process-wide mirror of four integer keys ("_sound", "_Level", "_LevelUnlock",
// "_score") used by the old level-grid flow.
//
// Which store it mirrors. The instance is shared by the process, but a store belongs to a world.
// Whoever runs a world binds it with a Preferences::Binding for as long as the world runs: the
// program does at start-up, a test fixture does per case. Binding (and unbinding) drops the
// instance, so the next Instance() creates a fresh one and loads it from the newly bound world's
// store; a case never sees the fields of the one before. The store is looked up in the world at
// every use, so a test may install its own store after binding. Unbound, Instance() is a
// programmer's error (asserted); a release build then keeps the fields in a store of its own in
// memory.

#include <cstdint>
#include <memory>

namespace aloft {

class Store;
class World;

class Preferences {
 public:
  // The instance; created and loaded from the bound world's store on first use.
  static Preferences& Instance();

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

  // Binds Preferences to `world` until destroyed, then to the world bound before it (if any).
  class Binding {
   public:
    explicit Binding(World& world);
    ~Binding();
    Binding(const Binding&) = delete;
    Binding& operator=(const Binding&) = delete;

   private:
    World* previous_;
  };

 private:
  Preferences() = default;
  static Store& store();

  static std::unique_ptr<Preferences> instance_;
  std::int32_t sound_ = 0;
  std::int32_t level_ = 0;
  std::int32_t levelUnlock_ = 0;
  std::int32_t score_ = 0;
};

}  // namespace aloft
