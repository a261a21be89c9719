#include "app/log_rotation.h"

#include <system_error>

namespace aloft {

namespace fs = std::filesystem;

fs::path olderLogFile(const fs::path& file, int n) {
  if (n == 0) return file;
  fs::path older = file;
  older.replace_filename(file.stem().string() + "." + std::to_string(n) +
                         file.extension().string());
  return older;
}

void rotateLogFiles(const fs::path& file, int keep) {
  std::error_code ec;
  // Only a log file of ours moves: "--log-file /dev/null" or a pipe stays where it is.
  if (!fs::is_regular_file(file, ec)) return;
  fs::remove(olderLogFile(file, keep - 1), ec);
  for (int n = keep - 2; n >= 0; --n)
    if (fs::exists(olderLogFile(file, n), ec))
      fs::rename(olderLogFile(file, n), olderLogFile(file, n + 1), ec);
}

}  // namespace aloft
