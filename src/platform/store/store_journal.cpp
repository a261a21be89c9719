#include "platform/store/store_journal.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <system_error>

#include "platform/store/atomic_word.h"

namespace aloft {

namespace {

namespace fs = std::filesystem;

// A record, in the machine's byte order (the file never leaves the device):
//   0 magic, 4 bytes of the whole record, 8 database identity, 16 number, 24 bytes of the key,
//   28 kind, 32 checksum of every other byte, 40 the key, then the value (4 bytes of an integer,
//   or the string's bytes). Records start on 64-byte boundaries, so opening looks only there.
constexpr std::uint32_t kMagic = 0x57506C41;  // "AlPW"
constexpr std::size_t kHeaderBytes = 40;
constexpr std::size_t kChecksumAt = 32;
constexpr std::uint64_t kAlign = 64;
enum Kind : std::uint8_t { kInteger = 1, kString = 2, kEraseAll = 3 };

std::uint64_t aligned(std::uint64_t bytes) {
  return (bytes + kAlign - 1) / kAlign * kAlign;
}

// A 64-bit checksum of `bytes`, eight at a time.
std::uint64_t hashBytes(std::uint64_t h, const char* bytes, std::size_t size) {
  auto mix = [&h](std::uint64_t word) {
    h = (h ^ word) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
  };
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes + i, 8);
    mix(word);
  }
  std::uint64_t tail = 0;
  std::memcpy(&tail, bytes + i, size - i);
  mix(tail ^ (static_cast<std::uint64_t>(size) << 56));
  return h;
}

std::uint64_t checksumOf(const char* record, std::size_t bytes) {
  const std::uint64_t h = hashBytes(0x243F6A8885A308D3ull, record, kChecksumAt);
  return hashBytes(h, record + kHeaderBytes, bytes - kHeaderBytes);
}

template <class T>
T load(const char* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

template <class T>
void storeAt(char* at, T value) {
  std::memcpy(at, &value, sizeof value);
}

void encode(const StoreChange& change, std::uint64_t id, std::string& record) {
  const std::string* text = std::get_if<std::string>(&change.value);
  const std::size_t valueBytes = change.eraseAll ? 0 : text ? text->size() : 4;
  const std::size_t bytes = kHeaderBytes + change.key.size() + valueBytes;
  record.assign(aligned(bytes), '\0');
  char* r = record.data();
  storeAt<std::uint32_t>(r, kMagic);
  storeAt<std::uint32_t>(r + 4, static_cast<std::uint32_t>(bytes));
  storeAt<std::uint64_t>(r + 8, id);
  storeAt<std::uint64_t>(r + 16, change.seq);
  storeAt<std::uint32_t>(r + 24, static_cast<std::uint32_t>(change.key.size()));
  r[28] = static_cast<char>(change.eraseAll ? kEraseAll : text ? kString : kInteger);
  std::memcpy(r + kHeaderBytes, change.key.data(), change.key.size());
  char* value = r + kHeaderBytes + change.key.size();
  if (text)
    std::memcpy(value, text->data(), text->size());
  else if (!change.eraseAll)
    storeAt<std::int32_t>(value, std::get<std::int32_t>(change.value));
  storeAt<std::uint64_t>(r + kChecksumAt, checksumOf(r, bytes));
}

// The record of database `id` at the start of `at` (with `room` bytes after it), if it is sound.
bool decode(const char* at, std::size_t room, std::uint64_t id, StoreChange& change,
            std::size_t& bytes) {
  if (room < kHeaderBytes || load<std::uint32_t>(at) != kMagic) return false;
  bytes = load<std::uint32_t>(at + 4);
  const std::size_t keyBytes = load<std::uint32_t>(at + 24);
  if (bytes < kHeaderBytes || bytes > room || keyBytes > bytes - kHeaderBytes) return false;
  if (load<std::uint64_t>(at + 8) != id) return false;
  if (load<std::uint64_t>(at + kChecksumAt) != checksumOf(at, bytes)) return false;
  const char* key = at + kHeaderBytes;
  const char* value = key + keyBytes;
  const std::size_t valueBytes = bytes - kHeaderBytes - keyBytes;
  change.seq = load<std::uint64_t>(at + 16);
  change.key.assign(key, keyBytes);
  switch (static_cast<std::uint8_t>(at[28])) {
    case kInteger:
      if (valueBytes != 4) return false;
      change.eraseAll = false;
      change.value = load<std::int32_t>(value);
      return true;
    case kString:
      change.eraseAll = false;
      change.value = std::string(value, valueBytes);
      return true;
    case kEraseAll:
      change.eraseAll = true;
      change.value = 0;
      return keyBytes == 0 && valueBytes == 0;
    default:
      return false;
  }
}

// The mapped file is shared by the game thread, which writes records into it, and the writer
// thread, which looks for the next record in every place it can be, and so may look at one being
// written. Both touch the map a word at a time, atomically: such a look sees a torn record, which
// fails its checksum, and is never a data race.
void copyIntoMap(char* map, std::uint64_t offset, const std::string& record) {
  for (std::size_t i = 0; i < record.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, record.data() + i, 8);
    storeWordRelaxed(reinterpret_cast<std::uint64_t*>(map + offset + i), word);
  }
}

void copyFromMap(const char* map, std::uint64_t offset, std::size_t bytes, std::string& out) {
  out.resize(bytes);
  for (std::size_t i = 0; i < bytes; i += 8) {
    const std::uint64_t word =
        loadWordRelaxed(reinterpret_cast<const std::uint64_t*>(map + offset + i));
    std::memcpy(out.data() + i, &word, 8);
  }
}

std::string errnoText() {
  return std::error_code(errno, std::generic_category()).message();
}

// Writes all of `bytes` at `offset`; "" or the problem (a short write is one: the disk is full).
std::string writeAt(int fd, const char* bytes, std::size_t size, std::uint64_t offset) {
  while (size > 0) {
    const ssize_t n = ::pwrite(fd, bytes, size, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errnoText() : "no room on the disk";
    bytes += n;
    size -= static_cast<std::size_t>(n);
    offset += static_cast<std::uint64_t>(n);
  }
  return {};
}

}  // namespace

void applyChanges(const std::vector<StoreChange>& changes, StoreEntries& values) {
  for (const StoreChange& change : changes) {
    if (change.eraseAll)
      values.clear();
    else
      values.insert_or_assign(change.key, change.value);
  }
}

StoreJournal::Found StoreJournal::read(const fs::path& file, std::uint64_t id,
                                       std::uint64_t lastWritten) {
  Found found;
  std::string bytes;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return found;
  char buffer[1 << 16];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR);)
    if (n > 0) bytes.append(buffer, static_cast<std::size_t>(n));
  ::close(fd);

  std::map<std::uint64_t, StoreChange> later;
  StoreChange change;
  for (std::size_t at = 0; at < bytes.size();) {
    std::size_t size = 0;
    if (!decode(bytes.data() + at, bytes.size() - at, id, change, size)) {
      at += kAlign;
      continue;
    }
    found.highest = std::max(found.highest, change.seq);
    if (change.seq > lastWritten) later.insert_or_assign(change.seq, change);
    at += aligned(size);
  }
  for (std::uint64_t next = lastWritten + 1;; ++next) {
    auto it = later.find(next);
    if (it == later.end()) break;
    found.after.push_back(std::move(it->second));
  }
  return found;
}

StoreJournal::~StoreJournal() {
  close(false);
}

std::string StoreJournal::open(const fs::path& file, std::uint64_t id, std::uint64_t nextSeq,
                               bool keepRecords) {
  close(false);
  file_ = file;
  id_ = id;
  nextSeq_ = nextSeq;
  head_ = 0;
  overflowEnd_ = kCapacity;
  ring_.reset(kCapacity / kAlign);
  overflow_.reset(64);
  record_.reserve(4096);
  fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) return errnoText();
  // Records the database holds already are of no use: the file starts again from nothing, so a
  // file a long run made large does not keep its room.
  if (!keepRecords && ::ftruncate(fd_, 0) != 0) return errnoText();
  const off_t size = ::lseek(fd_, 0, SEEK_END);
  if (size < 0) return errnoText();
  fileBytes_ = static_cast<std::uint64_t>(size);
  room_.store(0, std::memory_order_relaxed);
  // The whole ring is mapped once, but only its first part is backed by the file: the ring grows
  // into the rest when the game writes faster than the database takes the writes.
#ifdef __EMSCRIPTEN__
  // The browser's file system copies a mapped file instead of sharing its pages, and cannot map
  // an empty one: there the records go through plain reads and writes.
  void* map = MAP_FAILED;
#else
  void* map = ::mmap(nullptr, kCapacity, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
#endif
  if (map != MAP_FAILED) map_ = static_cast<char*>(map);
  const std::uint64_t kept = std::min<std::uint64_t>(fileBytes_ / kAlign * kAlign, kCapacity);
  return grow(std::max<std::uint64_t>(kInitialRoom, kept));
}

std::string StoreJournal::grow(std::uint64_t room) {
  const std::uint64_t before = room_.load(std::memory_order_relaxed);
  if (room <= before) return {};
  // Blocks taken from the disk now, so no write into the mapped pages ever finds the disk full; a
  // grow that fails gives back what it took.
  if (const int error = ::posix_fallocate(fd_, 0, static_cast<off_t>(room)); error != 0) {
    if (::ftruncate(fd_, static_cast<off_t>(std::max(fileBytes_, before))) != 0) {
      // The file stays as long as the failed grow left it; it is removed when the store closes.
    }
    return std::error_code(error, std::generic_category()).message();
  }
  fileBytes_ = std::max(fileBytes_, room);
  if (map_)
    for (std::uint64_t page = before; page < room; page += 4096)
      static_cast<volatile char*>(map_)[page] = 0;  // mapped for writing now, not at a game write
  // The writer thread learns of the room through the release of the write that needs it.
  room_.store(room, std::memory_order_release);
  return {};
}

void StoreJournal::close(bool remove) {
  if (map_) ::munmap(map_, kCapacity);
  map_ = nullptr;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (remove && !file_.empty()) {
    std::error_code ec;
    fs::remove(file_, ec);
  }
}

bool StoreJournal::readAt(std::uint64_t offset, StoreChange& change, std::size_t& bytes) const {
  if (map_ && offset < kCapacity) {
    // Only the part of the ring the file backs can hold a record (the rest must not be touched).
    const std::uint64_t room = room_.load(std::memory_order_acquire);
    if (offset + kAlign > room) return false;
    copyFromMap(map_, offset, kAlign, seen_);
    const std::uint64_t total = aligned(load<std::uint32_t>(seen_.data() + 4));
    if (load<std::uint32_t>(seen_.data()) != kMagic || total > room - offset) return false;
    copyFromMap(map_, offset, total, seen_);
    return decode(seen_.data(), seen_.size(), id_, change, bytes);
  }
  char header[kHeaderBytes];
  if (::pread(fd_, header, kHeaderBytes, static_cast<off_t>(offset)) !=
          static_cast<ssize_t>(kHeaderBytes) ||
      load<std::uint32_t>(header) != kMagic)
    return false;
  const std::size_t total = load<std::uint32_t>(header + 4);
  if (total < kHeaderBytes) return false;
  std::string record(total, '\0');
  if (::pread(fd_, record.data(), total, static_cast<off_t>(offset)) != static_cast<ssize_t>(total))
    return false;
  return decode(record.data(), total, id_, change, bytes);
}

bool StoreJournal::readNext(Cursor& cursor, StoreChange& change) const {
  // After the last record, at the start of the ring, after the last record past the ring, or at
  // the first place past it: where append() puts a record.
  const std::uint64_t places[] = {cursor.ringNext, 0, cursor.overflowNext, kCapacity};
  for (const std::uint64_t at : places) {
    std::size_t bytes = 0;
    if (!readAt(at, change, bytes) || change.seq != cursor.seq) continue;
    (at < kCapacity ? cursor.ringNext : cursor.overflowNext) = at + aligned(bytes);
    ++cursor.seq;
    return true;
  }
  return false;
}

void StoreJournal::Slots::reset(std::size_t room) {
  slots.assign(room, Slot{});
  front = count = 0;
}

void StoreJournal::Slots::push(const Slot& slot) {
  if (count == slots.size()) {
    std::vector<Slot> larger(std::max<std::size_t>(64, slots.size() * 2));
    for (std::size_t i = 0; i < count; ++i)
      larger[i] = slots[(front + i) % slots.size()];
    slots = std::move(larger);
    front = 0;
  }
  slots[(front + count) % slots.size()] = slot;
  ++count;
}

void StoreJournal::Slots::release(std::uint64_t committed) {
  while (count > 0 && slots[front].seq <= committed) {
    front = (front + 1) % slots.size();
    --count;
  }
}

std::optional<std::uint64_t> StoreJournal::placeInRing(std::uint64_t bytes) const {
  // The records the database may lack lie from the oldest one's start (the tail) round to head_.
  const std::uint64_t room = room_.load(std::memory_order_relaxed);
  if (ring_.empty()) return bytes <= room ? std::optional<std::uint64_t>(0) : std::nullopt;
  const std::uint64_t tail = ring_.oldest().offset;
  if (head_ > tail) {
    if (head_ + bytes <= room) return head_;
    if (bytes <= tail) return 0;
    return std::nullopt;
  }
  if (head_ + bytes <= tail) return head_;
  return std::nullopt;
}

std::string StoreJournal::append(StoreChange& change, std::uint64_t committed) {
  if (fd_ < 0) return "it is not open";
  change.seq = nextSeq_;
  encode(change, id_, record_);
  ring_.release(committed);
  overflow_.release(committed);
  if (overflow_.empty()) overflowEnd_ = kCapacity;
  const std::uint64_t bytes = record_.size();
  // In the ring while there is room; past it, making the file longer, while the database is far
  // behind or for a record larger than the ring.
  std::optional<std::uint64_t> inRing = placeInRing(bytes);
  // Without a place, the ring grows while its free end is where the next record goes (never while
  // it wraps round: the room would be behind the records).
  const bool wraps = !ring_.empty() && head_ <= ring_.oldest().offset;
  for (std::uint64_t room = room_.load(std::memory_order_relaxed);
       !inRing && !wraps && room < kCapacity && bytes <= kCapacity;
       room = room_.load(std::memory_order_relaxed)) {
    if (std::string problem = grow(std::min(kCapacity, room * 2)); !problem.empty()) return problem;
    inRing = placeInRing(bytes);
  }
  const std::uint64_t offset = inRing ? *inRing : overflowEnd_;
  if (map_ && inRing) {
    copyIntoMap(map_, offset, record_);
  } else if (std::string problem = writeAt(fd_, record_.data(), bytes, offset); !problem.empty()) {
    return problem;
  }
  ++nextSeq_;
  if (inRing) {
    head_ = offset + bytes;
    ring_.push({change.seq, offset, bytes});
  } else {
    overflowEnd_ = offset + bytes;
    overflow_.push({change.seq, offset, bytes});
  }
  fileBytes_ = std::max(fileBytes_, offset + bytes);
  return {};
}

}  // namespace aloft
