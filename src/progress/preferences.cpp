/*
 * Keeps four integers in memory beside the store of the currently bound world. A binding switches
 * the world and drops the shared instance, and the next use creates one and loads it. Each setter
 * writes through at once.
 */
#include "progress/preferences.h"

#include <cassert>

#include "platform/core/world.h"
#include "platform/store/memory_store.h"
#include "platform/store/store.h"
#include "progress/keys.h"

namespace aloft {

namespace {

// Not owned: a bound world must outlive its binding.
World* boundWorld = nullptr;

}  // namespace

std::unique_ptr<Preferences> Preferences::instance_;

Preferences::Binding::Binding(World& world) : previous_(boundWorld) {
  boundWorld = &world;
  instance_.reset();
}

// Each binding restores the world it found, so nested bindings must end in reverse order.
Preferences::Binding::~Binding() {
  boundWorld = previous_;
  instance_.reset();
}

Store& Preferences::store() {
  assert(boundWorld && "Preferences used with no world bound (see Preferences::Binding)");
  if (boundWorld) return boundWorld->store();
  // Being static, this store lasts across calls, so unbound saves can be read back.
  static MemoryStore unbound;
  return unbound;
}

Preferences& Preferences::Instance() {
  if (!instance_) {
    instance_.reset(new Preferences());
    instance_->Load();
  }
  return *instance_;
}

void Preferences::Load() {
  const Store& s = store();
  sound_ = s.readInt(keys::kPrefsSound, 0);
  level_ = s.readInt(keys::kPrefsLevel, 0);
  levelUnlock_ = s.readInt(keys::kPrefsLevelUnlock, 0);
  score_ = s.readInt(keys::kPrefsScore, 0);
}

void Preferences::Save() {
  Store& s = store();
  s.writeInt(keys::kPrefsSound, sound_);
  s.writeInt(keys::kPrefsLevel, level_);
  s.writeInt(keys::kPrefsLevelUnlock, levelUnlock_);
  s.writeInt(keys::kPrefsScore, score_);
}

void Preferences::Reset() {
  Store& s = store();
  s.eraseAll();
  s.flush();
  // Without this reload the fields would keep their old values and the next setter would write
  // them back.
  Load();
}

void Preferences::SetSound(std::int32_t value) {
  sound_ = value;
  // Save writes all four fields, so values changed in the store since the last load are
  // overwritten as well.
  Save();
}

void Preferences::SetLevel(std::int32_t value) {
  level_ = value;
  Save();
}

void Preferences::SetUnlockLevel(std::int32_t value) {
  levelUnlock_ = value;
  Save();
}

void Preferences::SetScore(std::int32_t value) {
  score_ = value;
  Save();
}

}  // namespace aloft
