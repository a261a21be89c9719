// Preferences: the mirror of four keys in the store of its world.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/store/memory_store.h"
#include "progress/keys.h"
#include "progress/preferences.h"

namespace aloft::test {
namespace {

// Records every change the store is asked to keep, in order.
class RecordingStore : public Store {
 public:
  void flush() override { events.push_back("flush"); }
  bool persistent() const override { return false; }
  std::vector<std::string> events;

 protected:
  // Numbers and strings share one key=value form, so a test can compare the whole sequence as
  // text. A value that is neither an int32 nor a string would make std::get throw.
  void saved(std::string_view key, const StoreValue& value) override {
    const auto* number = std::get_if<std::int32_t>(&value);
    events.push_back(std::string(key) + "=" +
                     (number ? std::to_string(*number) : std::get<std::string>(value)));
  }
  void erased() override { events.push_back("erase"); }
};

class PreferencesTest : public ::testing::Test {
 protected:
  World world;
};

TEST_F(PreferencesTest, OnAnEmptyStoreEveryFieldIsZero) {
  Preferences& p = Preferences::of(world);
  EXPECT_EQ(p.Sound(), 0);
  EXPECT_EQ(p.Level(), 0);
  EXPECT_EQ(p.UnlockLevel(), 0);
  EXPECT_EQ(p.Score(), 0);
  EXPECT_TRUE(world.store().entries().empty()) << "loading writes nothing";
}

// The values must be in the store before the first of(), because that call loads them; the later
// write of 1000 stays unseen until Load() runs.
TEST_F(PreferencesTest, IsOneInstanceLoadedOnFirstUse) {
  world.store().writeInt(keys::kPrefsSound, 1);
  world.store().writeInt(keys::kPrefsLevel, 4);
  world.store().writeInt(keys::kPrefsLevelUnlock, 6);
  world.store().writeInt(keys::kPrefsScore, 900);
  Preferences& p = Preferences::of(world);
  EXPECT_EQ(&p, &Preferences::of(world));
  EXPECT_EQ(p.Sound(), 1);
  EXPECT_EQ(p.Level(), 4);
  EXPECT_EQ(p.UnlockLevel(), 6);
  EXPECT_EQ(p.Score(), 900);
  world.store().writeInt(keys::kPrefsScore, 1000);
  EXPECT_EQ(p.Score(), 900) << "the fields change only by Load";
  p.Load();
  EXPECT_EQ(p.Score(), 1000);
}

TEST_F(PreferencesTest, SettingAPropertySavesAllFourInOrder) {
  // Installed before the first of(), so the instance already loads from the recorder. The cast is
  // valid because the service just installed is a RecordingStore.
  auto& store =
      static_cast<RecordingStore&>(world.installService<Store>(std::make_unique<RecordingStore>()));
  Preferences& p = Preferences::of(world);
  p.SetScore(5);
  // An absent key counts as different from one holding 0, so the first save on an empty store
  // writes all four. After that only a changed key is written: SetLevel(2) gives one event.
  EXPECT_EQ(store.events,
            (std::vector<std::string>{"_sound=0", "_Level=0", "_LevelUnlock=0", "_score=5"}));
  store.events.clear();
  p.SetLevel(2);
  EXPECT_EQ(store.events, (std::vector<std::string>{"_Level=2"}))
      << "keys that already hold their value are not written again";
  EXPECT_EQ(p.Level(), 2);
  p.SetUnlockLevel(3);
  p.SetSound(1);
  EXPECT_EQ(store.readInt("_sound"), 1);
  EXPECT_EQ(store.readInt("_Level"), 2);
  EXPECT_EQ(store.readInt("_LevelUnlock"), 3);
  EXPECT_EQ(store.readInt("_score"), 5);
}

TEST_F(PreferencesTest, ResetErasesEveryKeyFlushesAndLoadsZeros) {
  auto& store =
      static_cast<RecordingStore&>(world.installService<Store>(std::make_unique<RecordingStore>()));
  store.writeInt(keys::kCoinCount, 500);
  store.writeInt(keys::kChNo, 2);
  store.writeString(keys::kSound, "muted");
  Preferences& p = Preferences::of(world);
  p.SetScore(40);
  // SetScore(40) has just recorded its saves; they are dropped so that only the events of Reset()
  // are compared.
  store.events.clear();
  p.Reset();
  // Loading the zeros afterwards adds no event, so the store stays empty instead of getting four
  // zero keys.
  EXPECT_EQ(store.events, (std::vector<std::string>{"erase", "flush"}));
  EXPECT_TRUE(store.entries().empty());
  EXPECT_EQ(p.Score(), 0);
  EXPECT_EQ(p.Sound(), 0);
}

TEST(PreferencesOfAWorld, EachWorldHasItsOwnFromItsOwnStore) {
  World first;
  first.store().writeInt(keys::kPrefsScore, 11);
  EXPECT_EQ(Preferences::of(first).Score(), 11);
  // The second world is made after the first has loaded 11, so an instance shared between worlds
  // would show 11 here instead of 0.
  World second;
  EXPECT_EQ(Preferences::of(second).Score(), 0);
  Preferences::of(second).SetScore(22);
  EXPECT_EQ(Preferences::of(first).Score(), 11);
  EXPECT_EQ(first.store().readInt(keys::kPrefsScore), 11);
  EXPECT_EQ(second.store().readInt(keys::kPrefsScore), 22);
}

}  // namespace
}  // namespace aloft::test
