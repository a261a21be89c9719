/*
 * Reads come from memory, and a setter changes one field before Save writes the whole set. Nothing
 * rereads the store between Load and Save, so a value written directly to one of the four keys is
 * replaced by the older field at the next setter call. Call Load first to pick such a change up.
 */
#include "progress/preferences.h"

#include <memory>

#include "platform/core/world.h"
#include "platform/store/store.h"
#include "progress/keys.h"

namespace aloft {

Preferences& Preferences::of(World& world) {
  if (Preferences* found = world.findService<Preferences>()) return *found;
  Preferences& made = world.installService(std::make_unique<Preferences>(world));
  // The constructor reads nothing, so the fields are still 0 until this call.
  made.Load();
  return made;
}

Store& Preferences::store() const {
  return world_.store();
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
  Load();
}

void Preferences::SetSound(std::int32_t value) {
  sound_ = value;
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
