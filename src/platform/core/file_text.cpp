/*
 * Reads whole regular files and stamps them for change checks. The file type is tested twice, by
 * path before opening and on the descriptor after, and failures come back as text in `why`.
 */
#include "platform/core/file_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace aloft {

namespace {

std::string errnoText(int error) {
  return std::error_code(error, std::generic_category()).message();
}

// Why a file of this type is not read; "" for a regular file.
std::string refusal(mode_t mode) {
  if (S_ISREG(mode)) return {};
  if (S_ISDIR(mode)) return "it is a folder, not a file";
  if (S_ISFIFO(mode)) return "it is a FIFO, not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a regular file";
  if (S_ISSOCK(mode)) return "it is a socket, not a regular file";
  return "it is not a regular file";
}

}  // namespace

std::optional<std::string> readRegularFile(const std::filesystem::path& file, std::string& why) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) {
    why = errnoText(errno);
    return std::nullopt;
  }
  if (why = refusal(info.st_mode); !why.empty()) return std::nullopt;
  // Opened without waiting, and looked at again: the file may have been swapped since.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    why = errnoText(errno);
    return std::nullopt;
  }
  std::string text;
  // fstat() looks at the file actually opened, so swapping the path from here on changes nothing.
  if (::fstat(fd, &info) != 0 || !(why = refusal(info.st_mode)).empty()) {
    // Still empty only if fstat() itself failed, since the first check left it so. errno is read
    // before close() can overwrite it.
    if (why.empty()) why = errnoText(errno);
    ::close(fd);
    return std::nullopt;
  }
  // The size is only a hint for the allocation; the loop reads until read() returns 0, even if the
  // file has grown.
  text.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A signal interrupted the read before any bytes came; try again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = errnoText(errno);
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return text;
}

FileStamp fileStamp(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return {};
  // Whole seconds become nanoseconds: 2 s and 5 ns give 2000000005.
  return {static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
          static_cast<std::int64_t>(info.st_size)};
}

}  // namespace aloft
