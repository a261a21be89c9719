#pragma once
// Helpers of the store tests: a temporary folder per test, whole-file reads and writes, and a
// child process for a disk that turns hostile.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace aloft::test {

// A new, empty folder under the temporary directory, removed with everything in it at the end.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

std::string readFile(const std::filesystem::path& file);
void writeFile(const std::filesystem::path& file, const std::string& bytes);

// The result of PRAGMA integrity_check on `file` through a connection of its own ("ok" when
// sound), or the error.
std::string integrityOf(const std::filesystem::path& file);

// Runs `body` in a child process (which may drop root's rights or limit its file sizes); returns
// what the body returned, "" meaning all went as expected.
std::string inChild(const std::function<std::string()>& body);

// Gives up root's power to write anywhere (tests often run as root, who ignores permissions).
bool dropRoot();

}  // namespace aloft::test
