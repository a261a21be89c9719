/*
 * Creates a separate directory under the system's temporary path, fills it from strings and
 * deletes it with its contents on destruction.
 */
#include "support/scene_folder.h"

#include <unistd.h>
#include <atomic>
#include <fstream>

namespace aloft::test {

SceneFolder::SceneFolder(const std::map<std::string, std::string>& files) {
  static std::atomic<int> counter{0};
  dir_ = std::filesystem::temp_directory_path() /
         ("aloft-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // Process ids are reused, so a killed run may have left files under this same name.
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
  for (const auto& [file, text] : files)
    write(file, text);
}

SceneFolder::~SceneFolder() {
  // Taking an error_code keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

void SceneFolder::write(const std::string& file, const std::string& text) const {
  const std::filesystem::path p = dir_ / file;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

}  // namespace aloft::test
