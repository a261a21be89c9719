#pragma once
// A throw-away assets folder written from strings, for scene-file tests.

#include <filesystem>
#include <map>
#include <string>

namespace aloft::test {

class SceneFolder {
 public:
  // `files` maps a path inside the folder to its text.
  explicit SceneFolder(const std::map<std::string, std::string>& files);
  ~SceneFolder();
  SceneFolder(const SceneFolder&) = delete;
  SceneFolder& operator=(const SceneFolder&) = delete;

  const std::filesystem::path& path() const { return dir_; }
  void write(const std::string& file, const std::string& text) const;

 private:
  std::filesystem::path dir_;
};

}  // namespace aloft::test
