/*
 * Takes, holds and gives up an exclusive flock on one file in a folder. The open descriptor in fd_
 * stands for the lock: take sets it only once the lock is won, moves pass it on, and release or
 * the destructor closes it. The process number written into the file serves only for messages.
 */
#include "platform/store/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

namespace aloft {

namespace {

std::string errnoText(int error) {
  return std::error_code(error, std::generic_category()).message();
}

// The process number the holder wrote into the file, for the message ("" when unknown).
std::string holderOf(int fd) {
  char text[32] = {};
  const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  if (n <= 0) return {};
  std::string holder(text, static_cast<std::size_t>(n));
  while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' '))
    holder.pop_back();
  return holder.find_first_not_of("0123456789") == std::string::npos ? holder : std::string();
}

}  // namespace

FolderLock::~FolderLock() {
  release();
}

FolderLock::FolderLock(FolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  // Swapping hands this object's earlier lock to `other`, which then has to close it.
  std::swap(fd_, other.fd_);
  return *this;
}

FolderLock::Outcome FolderLock::take(const std::filesystem::path& folder,
                                     std::chrono::milliseconds wait, std::string& why) {
  // Needed even for the same folder: flock treats a second open of the file as a rival, so this
  // object's earlier lock would block the new one.
  release();
  const std::filesystem::path file = folder / kFileName;
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    why = errnoText(errno);
    return Outcome::Failed;
  }
  const auto giveUpAt = std::chrono::steady_clock::now() + wait;
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) break;
    // Saved at once, because later calls may change errno.
    const int error = errno;
    if (error == EINTR) continue;
    if (error != EWOULDBLOCK) {
      ::close(fd);
      why = errnoText(error);
      return Outcome::Failed;
    }
    // Checked after the try, so a wait of 0 still makes one.
    if (std::chrono::steady_clock::now() >= giveUpAt) {
      why = holderOf(fd);
      ::close(fd);
      return Outcome::Held;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Who holds the folder, for the message a second game gives; nothing depends on it.
  const std::string pid = std::to_string(::getpid()) + "\n";
  // Emptied first, since "99\n" written over "12345\n" would leave "99\n45\n", which holderOf
  // rejects.
  if (::ftruncate(fd, 0) == 0) {
    [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
  }
  fd_ = fd;
  return Outcome::Taken;
}

void FolderLock::release() {
  if (fd_ >= 0) ::close(fd_);  // closing the only descriptor lets go of the lock
  fd_ = -1;
}

}  // namespace aloft
