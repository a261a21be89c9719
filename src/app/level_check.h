#pragma once
// --check-level [FILE]: everything wrong with a level file, or with every scene of the build list
// and the prefabs they use, printed one problem a line as "file:line:column: what" on standard
// output. First the loader's own checks (a file with a fault stops the loader at it); then, for
// every level of a mode that a checked file lays out, its playability (level_playability.h),
// each problem placed at the object it is about, or at the level's time in the scene.

#include <filesystem>
#include <string>

namespace aloft {

// `file` is a scene or prefab file, as a path inside `assets` or relative to it; "" checks every
// scene of the build list. Returns 0 when nothing is wrong, 2 otherwise.
int checkLevelFiles(const std::filesystem::path& assets, const std::string& file);

}  // namespace aloft
