#pragma once
// The pending writes of the progress store: a file beside the database ("progress.db-pending")
// that holds each write from the moment the game makes it until the store's writer thread has
// committed it to the database.
//
// A write is one small record copied into the file's pages in the operating system's cache (the
// file is mapped into memory), so it outlives the game being killed the moment the write returns,
// without a system call and without waiting for the disk or for SQLite. Each record carries the
// identity of its database, a sequence number that never repeats in that database's life, and a
// checksum; the database keeps the number of the last write it holds, in the same transaction as
// the write. Opening applies the records that follow that number, in order, and stops at the first
// one that is missing or damaged, so the store never holds a later write without an earlier one.
//
// The file starts at kInitialRoom bytes, taken from the disk when the store opens (no zero-fill):
// a record is written where no record the database still lacks lies, from the start again once
// the database holds them all. Only while the database falls behind does the file grow, doubling
// up to kCapacity and then past it; a grow the disk refuses is given back and reported, and the
// store then writes through the database directly.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/store.h"

namespace aloft {

// One write of the store: a key's new value, or the erasing of every key.
struct StoreChange {
  std::uint64_t seq = 0;
  bool eraseAll = false;
  std::string key;
  StoreValue value;
};

// Applies `changes` in order to `values`.
void applyChanges(const std::vector<StoreChange>& changes, StoreEntries& values);

class StoreJournal {
 public:
  static constexpr const char* kSuffix = "-pending";
  static constexpr std::uint64_t kCapacity = 4 << 20;      // about 65,000 coin writes
  static constexpr std::uint64_t kInitialRoom = 64 << 10;  // about 1,000 coin writes

  struct Found {
    std::vector<StoreChange> after;  // the writes that follow the asked number, in order
    std::uint64_t highest = 0;       // the highest number of any sound record of the database
  };
  // Reads the records of database `id` in `file` (none when it is absent).
  static Found read(const std::filesystem::path& file, std::uint64_t id, std::uint64_t lastWritten);

  StoreJournal() = default;
  ~StoreJournal();
  StoreJournal(const StoreJournal&) = delete;
  StoreJournal& operator=(const StoreJournal&) = delete;

  // Opens `file` for the writes of database `id`, numbering them from `nextSeq`, emptied first
  // unless its records are to be kept (the database lacks some), with kInitialRoom bytes taken
  // for it. Returns "" or the problem.
  std::string open(const std::filesystem::path& file, std::uint64_t id, std::uint64_t nextSeq,
                   bool keepRecords = false);
  // Writes `change` (its number is filled in) where no record after `committed` lies. Returns ""
  // or the problem; after a problem nothing was numbered.
  std::string append(StoreChange& change, std::uint64_t committed);
  // Closes the file, removing it when asked (every write it holds is in the database).
  void close(bool remove);

  // Where the writer thread reads the records the game thread has written, oldest first: the
  // file is the queue between them. A record is read only after the game thread has said it is
  // written, and is not overwritten before the database holds it.
  struct Cursor {
    std::uint64_t seq = 1;  // the next record to read
    std::uint64_t ringNext = 0;
    std::uint64_t overflowNext = kCapacity;
  };
  // Reads record `cursor.seq` from wherever the game thread can have put it after the last one.
  // False when it is in none of those places.
  bool readNext(Cursor& cursor, StoreChange& change) const;

  std::uint64_t nextSeq() const { return nextSeq_; }
  // Bytes of the file (it grows only while the database falls far behind).
  std::uint64_t fileBytes() const { return fileBytes_; }

 private:
  struct Slot {
    std::uint64_t seq, offset, bytes;
  };
  // Records the database may still lack, oldest first: a circular buffer. The ring's is made
  // large enough for every record the ring can hold, so a write never makes it grow.
  struct Slots {
    std::vector<Slot> slots;
    std::size_t front = 0, count = 0;
    bool empty() const { return count == 0; }
    const Slot& oldest() const { return slots[front]; }
    void reset(std::size_t room);
    void push(const Slot& slot);
    void release(std::uint64_t committed);
  };
  std::optional<std::uint64_t> placeInRing(std::uint64_t bytes) const;
  // Makes the file back the first `room` bytes of the ring. "" or the problem.
  std::string grow(std::uint64_t room);
  bool readAt(std::uint64_t offset, StoreChange& change, std::size_t& bytes) const;

  std::filesystem::path file_;
  int fd_ = -1;
  char* map_ = nullptr;  // the first kCapacity bytes of the file
  // How much of the map the file backs: set by the game thread, read by the writer thread.
  std::atomic<std::uint64_t> room_{0};
  std::uint64_t id_ = 0;
  std::uint64_t nextSeq_ = 1;
  std::uint64_t head_ = 0;  // where the last record in the ring (the first kCapacity bytes) ended
  std::uint64_t overflowEnd_ = kCapacity;  // where the last record past the ring ended
  std::uint64_t fileBytes_ = 0;
  Slots ring_;
  Slots overflow_;
  std::string record_;        // the record being written, kept so its room is reused
  mutable std::string seen_;  // the writer thread's copy of the record it is reading
};

}  // namespace aloft
