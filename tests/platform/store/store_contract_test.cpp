// What every progress-store backend promises, run on each: defaults, types, unknown keys, erase,
// and (for SQLite) the same answers after the store is closed and opened again.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/core/log.h"
#include "platform/store/memory_store.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store_test_support.h"

namespace aloft::test {
namespace {

// Opens a store; `reopen` closes it and opens it again where the backend keeps anything.
class Backend {
 public:
  // Backends are held and deleted through pointers to this base, so the destructor must be
  // virtual.
  virtual ~Backend() = default;
  virtual Store& store() = 0;
  virtual void reopen() = 0;
};

class MemoryBackend : public Backend {
 public:
  Store& store() override { return store_; }
  // Nothing is kept outside the object, so the same store stays and the second round of checks
  // repeats on it.
  void reopen() override {}

 private:
  MemoryStore store_;
};

class SqliteBackend : public Backend {
 public:
  SqliteBackend() {
    // Capturing starts before the first open, so messages from that open are seen too.
    log_.capture(true);
    reopen();
  }
  Store& store() override { return *store_; }
  void reopen() override {
    // Closes the old store first. With the assignment alone, the new store would open while the
    // old one still held the folder. References taken from store() before this call are no longer
    // valid.
    store_.reset();
    store_ = SqliteStore::open(folder_.path(), log_);
    EXPECT_TRUE(store_) << "the store did not open";
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(log_.captured().empty()) << log_.captured().front();
  }

 private:
  TempFolder folder_;
  Log log_;
  // Declared last and so destroyed first, while the log it was given and the folder with its files
  // still exist.
  std::unique_ptr<SqliteStore> store_;
};

struct BackendCase {
  const char* name;
  // A factory rather than an object, so each test starts with a fresh, empty backend.
  std::function<std::unique_ptr<Backend>()> make;
};

class StoreContract : public ::testing::TestWithParam<BackendCase> {
 protected:
  void SetUp() override { backend_ = GetParam().make(); }
  Store& store() { return backend_->store(); }
  // Checks `check` on the store as it is, and again after a reopen.
  void bothWays(const std::function<void(Store&)>& check) {
    check(store());
    backend_->reopen();
    // The store is fetched again because a reopen may have replaced it. As the check runs twice,
    // it should only read.
    check(store());
  }

  std::unique_ptr<Backend> backend_;
};

TEST_P(StoreContract, AFreshStoreAnswersEveryReadWithItsDefault) {
  bothWays([](Store& s) {
    EXPECT_EQ(s.readInt("CoinCount"), 0);
    EXPECT_EQ(s.readInt("Unlocked", 15), 15);
    EXPECT_EQ(s.readString("LastClaimDate"), "");
    EXPECT_EQ(s.readString("Sound", "enabled"), "enabled");
    // Reading with a default must not create the key, so the store is still empty after the four
    // reads.
    EXPECT_TRUE(s.entries().empty());
  });
}

TEST_P(StoreContract, AWriteIsVisibleAtOnceAndReplacesTheValue) {
  store().writeInt("CoinCount", 25);
  EXPECT_EQ(store().readInt("CoinCount"), 25);
  store().writeInt("CoinCount", 50);
  store().writeString("LastClaimDate", "2026-12-23");
  // No flush comes before the reopen: closing the store must be enough to keep the writes.
  bothWays([](Store& s) {
    EXPECT_EQ(s.readInt("CoinCount"), 50);
    EXPECT_EQ(s.readString("LastClaimDate"), "2026-12-23");
  });
}

TEST_P(StoreContract, AKeyReadAsTheOtherTypeYieldsTheDefault) {
  store().writeInt("CoinCount", 7);
  store().writeString("Sound", "muted");
  bothWays([](Store& s) {
    EXPECT_EQ(s.readString("CoinCount", "none"), "none");
    // The default of -1 shows that the text was not turned into 0.
    EXPECT_EQ(s.readInt("Sound", -1), -1);
    EXPECT_EQ(s.readInt("CoinCount"), 7);  // the value is still there
  });
}

TEST_P(StoreContract, AWriteOfTheOtherTypeReplacesTheValue) {
  store().writeInt("Sound", 1);
  store().writeString("Sound", "muted");
  bothWays([](Store& s) {
    EXPECT_EQ(s.readInt("Sound", -1), -1);
    EXPECT_EQ(s.readString("Sound"), "muted");
  });
}

TEST_P(StoreContract, KeysAreExactAndCaseSensitive) {
  store().writeInt("SelectedAirPlane", 3);
  bothWays([](Store& s) {
    EXPECT_EQ(s.readInt("SelectedAirPlane"), 3);
    EXPECT_EQ(s.readInt("SelectedAirplane"), 0);
    EXPECT_EQ(s.readInt("selectedairplane"), 0);
    EXPECT_EQ(s.readInt("SelectedAirPlane "), 0);
  });
}

TEST_P(StoreContract, TheLimitsAndAwkwardTextsSurvive) {
  store().writeInt("Low", INT32_MIN);
  store().writeInt("High", INT32_MAX);
  store().writeString("Empty", "");
  // The length is given because a plain literal would end at the first NUL. The seven bytes
  // include a line break, a quote and 0xff, which is not valid UTF-8.
  store().writeString("Odd", std::string("a\0b\n\"c\xff", 7));
  store().writeString(std::string("key\0with nul", 12), "x");
  bothWays([](Store& s) {
    EXPECT_EQ(s.readInt("Low"), INT32_MIN);
    EXPECT_EQ(s.readInt("High"), INT32_MAX);
    // The default "absent" tells a stored empty string from a missing key.
    EXPECT_EQ(s.readString("Empty", "absent"), "");
    EXPECT_EQ(s.readString("Odd"), std::string("a\0b\n\"c\xff", 7));
    EXPECT_EQ(s.readString(std::string("key\0with nul", 12)), "x");
    // A key cut at its NUL would be found here as "key" and answer "x".
    EXPECT_EQ(s.readString("key"), "");
  });
}

TEST_P(StoreContract, KeysTheGameDoesNotKnowAreKept) {
  store().writeInt("ChNo", 2);
  store().writeString("SomethingElse", "kept");
  store().writeInt("CoinCount", 1);
  bothWays([](Store& s) {
    EXPECT_EQ(s.readInt("ChNo"), 2);
    EXPECT_EQ(s.readString("SomethingElse"), "kept");
    EXPECT_EQ(s.entries().size(), 3u);
  });
}

TEST_P(StoreContract, EraseAllErasesEveryKey) {
  store().writeInt("CoinCount", 500);
  store().writeInt("ChNo", 3);
  store().writeString("Sound", "muted");
  store().eraseAll();
  store().flush();
  bothWays([](Store& s) {
    EXPECT_TRUE(s.entries().empty());
    EXPECT_EQ(s.readInt("CoinCount"), 0);
    EXPECT_EQ(s.readString("Sound"), "");
  });
  store().writeInt("CoinCount", 5);  // the store goes on working
  bothWays([](Store& s) { EXPECT_EQ(s.readInt("CoinCount"), 5); });
}

TEST_P(StoreContract, EntriesListEveryKeyInOrder) {
  store().writeString("b", "two");
  store().writeInt("a", 1);
  bothWays([](Store& s) {
    // Written b first, then a, but listed by key.
    const StoreEntries expected{{"a", 1}, {"b", std::string("two")}};
    EXPECT_EQ(s.entries(), expected);
  });
}

// The count tells a copy elsewhere (the browser's storage) when to refresh: every change moves it,
// a write of the value already held does not.
TEST_P(StoreContract, ChangesCountWhatChangedAndNothingElse) {
  // Counts are compared with this starting value, so a fresh store need not begin at zero.
  const std::uint64_t start = store().changes();
  store().writeInt("CoinCount", 25);
  store().writeInt("CoinCount", 25);
  store().writeString("Sound", "muted");
  store().writeString("Sound", "muted");
  // Four writes, but the second of each pair repeats the value held, so the count moves by two.
  EXPECT_EQ(store().changes(), start + 2);
  store().writeString("CoinCount", "25");  // the same digits as another type are a change
  EXPECT_EQ(store().changes(), start + 3);
  store().eraseAll();
  // Erasing two keys is one change, not two; replacing the whole content below also counts once.
  EXPECT_EQ(store().changes(), start + 4);
  EXPECT_TRUE(store().replaceAll({{"CoinCount", 7}}));
  EXPECT_EQ(store().changes(), start + 5);
}

// Runs each contract test once per backend. The case name becomes part of the test's name, so it
// must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Backends, StoreContract,
    ::testing::Values(BackendCase{"Memory", [] { return std::make_unique<MemoryBackend>(); }},
                      BackendCase{"Sqlite", [] { return std::make_unique<SqliteBackend>(); }}),
    [](const ::testing::TestParamInfo<BackendCase>& info) { return info.param.name; });

}  // namespace
}  // namespace aloft::test
