// The pending writes' file: its records read back in order after the database's last one, up to
// the first that is missing or damaged; never the records of another database; and its room
// reused once the database holds what lies there.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/store_journal.h"
#include "platform/store/store_test_support.h"

namespace aloft::test {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kId = 0x5EED;

std::vector<std::uint64_t> seqsOf(const std::vector<StoreChange>& changes) {
  std::vector<std::uint64_t> seqs;
  for (const StoreChange& change : changes)
    seqs.push_back(change.seq);
  return seqs;
}

void flipByte(const fs::path& file, std::size_t at) {
  std::string bytes = readFile(file);
  bytes[at] = static_cast<char>(bytes[at] ^ 0x10);
  writeFile(file, bytes);
}

TEST(StoreJournal, ReadsTheWritesAfterTheLastOneTheDatabaseHolds) {
  struct Case {
    const char* name;
    std::uint64_t id, lastWritten;
    int damaged;  // the record whose key gets a flipped bit, 0 for none
    std::vector<std::uint64_t> expected;
    std::uint64_t highest;
  };
  const Case cases[] = {
      {"all of them", kId, 0, 0, {1, 2, 3, 4, 5, 6, 7}, 7},
      {"after the third", kId, 3, 0, {4, 5, 6, 7}, 7},
      {"none after the last", kId, 7, 0, {}, 7},
      {"another database's", kId + 1, 0, 0, {}, 0},
      {"up to a damaged one", kId, 0, 4, {1, 2, 3}, 7},
      {"none past a damaged first", kId, 3, 4, {}, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const fs::path file = folder / "progress.db-pending";
    {
      StoreJournal journal;
      ASSERT_EQ(journal.open(file, kId, 1), "");
      for (int i = 1; i <= 5; ++i) {
        StoreChange change{0, false, "CoinCount", i * 25};
        ASSERT_EQ(journal.append(change, 0), "");  // nothing committed: every record stays
        EXPECT_EQ(change.seq, static_cast<std::uint64_t>(i));
      }
      StoreChange erase{0, true, {}, 0};
      StoreChange text{0, false, "Sound", std::string("muted")};
      ASSERT_EQ(journal.append(erase, 0), "");
      ASSERT_EQ(journal.append(text, 0), "");
      EXPECT_EQ(fs::file_size(file), StoreJournal::kInitialRoom);
    }
    // Records of this size take one 64-byte slot each, from the start.
    if (c.damaged) flipByte(file, static_cast<std::size_t>(c.damaged - 1) * 64 + 41);
    const StoreJournal::Found found = StoreJournal::read(file, c.id, c.lastWritten);
    EXPECT_EQ(seqsOf(found.after), c.expected);
    EXPECT_EQ(found.highest, c.highest);
  }
}

TEST(StoreJournal, AppliedInOrderTheRecordsGiveTheLastState) {
  TempFolder folder;
  const fs::path file = folder / "pending";
  StoreJournal journal;
  ASSERT_EQ(journal.open(file, kId, 10), "");
  std::vector<StoreChange> writes = {{0, false, "CoinCount", 25},
                                     {0, false, "Junk", std::string("x")},
                                     {0, true, {}, 0},
                                     {0, false, "CoinCount", 50},
                                     {0, false, "LastClaimDate", std::string(5000, 'd')},
                                     {0, false, "Unlocked", -3}};
  for (StoreChange& change : writes)
    ASSERT_EQ(journal.append(change, 0), "");
  StoreEntries values = {{"Old", 1}};
  applyChanges(StoreJournal::read(file, kId, 9).after, values);
  const StoreEntries expected = {
      {"CoinCount", 50}, {"LastClaimDate", std::string(5000, 'd')}, {"Unlocked", -3}};
  EXPECT_EQ(values, expected);
}

TEST(StoreJournal, ReusesItsRoomAndGrowsOnlyWhileTheDatabaseIsBehind) {
  TempFolder folder;
  const fs::path file = folder / "pending";
  StoreJournal journal;
  ASSERT_EQ(journal.open(file, kId, 1), "");
  // The database keeping up: each record's room is free again at the next write.
  for (int i = 1; i <= 20000; ++i) {
    StoreChange change{0, false, "CoinCount", i};
    ASSERT_EQ(journal.append(change, journal.nextSeq() - 1), "");
  }
  EXPECT_EQ(journal.fileBytes(), StoreJournal::kInitialRoom) << "it grew though it kept up";
  EXPECT_EQ(seqsOf(StoreJournal::read(file, kId, 19999).after), std::vector<std::uint64_t>{20000});
  // The database stuck at 20000: nothing after it is overwritten, and the file grows for a
  // record larger than all of it.
  const std::uint64_t stuck = journal.nextSeq() - 1;
  for (int i = 0; i < 20000; ++i) {
    StoreChange change{0, false, "CoinCount", i};
    ASSERT_EQ(journal.append(change, stuck), "");
  }
  StoreChange big{0, false, "Story", std::string(StoreJournal::kCapacity, 's')};
  ASSERT_EQ(journal.append(big, stuck), "");
  EXPECT_GT(journal.fileBytes(), 2 * StoreJournal::kCapacity);
  const StoreJournal::Found found = StoreJournal::read(file, kId, stuck);
  ASSERT_EQ(found.after.size(), 20001u);
  EXPECT_EQ(found.after.front().seq, stuck + 1);
  EXPECT_EQ(found.after.back().key, "Story");
}

}  // namespace
}  // namespace aloft::test
