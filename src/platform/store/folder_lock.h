#pragma once
// One game per data folder. The first game to start takes the lock of the file "progress.lock" in
// the folder and holds it until its store is closed; a second game waits a moment for it (a game
// that is quitting lets go within that time) and otherwise runs on a read-only copy of the saved
// progress. The lock is the kernel's (flock): it goes with the process however the process ends,
// so a killed game never leaves a stale lock behind, only the file, which the next game reuses.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace aloft {

class FolderLock {
 public:
  static constexpr const char* kFileName = "progress.lock";

  enum class Outcome {
    Taken,   // this game holds the folder
    Held,    // another running game holds it
    Failed,  // the lock file cannot be made or locked
  };

  FolderLock() = default;
  ~FolderLock();
  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Takes the lock of `folder`, trying again until `wait` has passed while another game holds it.
  // `why` receives the problem (Failed) or the holder's process number (Held).
  Outcome take(const std::filesystem::path& folder, std::chrono::milliseconds wait,
               std::string& why);
  bool held() const { return fd_ >= 0; }
  // Lets go of the folder (the file stays).
  void release();

 private:
  int fd_ = -1;
};

}  // namespace aloft
