/*
 * Feeds raw bytes to the scene loader, the settings loaders and the SQLite store, each by way of
 * files in a scratch folder. Each entry point returns an empty string when the rules held and a
 * sentence naming the broken rule otherwise. Input that is refused can still be a pass; what
 * counts is the state left behind.
 */
#include "support/fuzz_inputs.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "game/game_types.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "platform/settings/player_settings.h"
#include "platform/settings/settings.h"
#include "platform/store/sqlite_store.h"

namespace aloft::test {

namespace fs = std::filesystem;

namespace {

// One folder per process, emptied for every input (libFuzzer runs inputs one after another).
const fs::path& scratch() {
  static const fs::path dir = [] {
    // On Linux /dev/shm lives in memory, which keeps the many small writes off the disk. Other
    // systems use the temporary folder.
    const char* shm = "/dev/shm";
    const fs::path base = fs::is_directory(shm) ? fs::path(shm) : fs::temp_directory_path();
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(scratch(), ec);
    });
    return base / ("aloft-fuzz-" + std::to_string(::getpid()));
  }();
  return dir;
}

// An empty folder for one kind of input.
fs::path freshScratch(const char* kind) {
  const fs::path dir = scratch() / kind;
  std::error_code ec;
  // A failed removal is ignored here, but a folder that cannot be created throws.
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
  return dir;
}

void writeBytes(const fs::path& file, const std::uint8_t* data, std::size_t size) {
  fs::create_directories(file.parent_path());
  // The stream is a temporary and closes at the end of the statement, so the bytes are in the file
  // before a loader opens it.
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

bool finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

std::string fuzzSceneInput(const std::uint8_t* data, std::size_t size, const fs::path& assets) {
  // A copy of the game's prefabs, made once, is reachable as in the game; the input sits beside.
  static const fs::path dir = [&assets] {
    const fs::path d = freshScratch("scene");
    fs::copy(assets / "prefabs", d / "prefabs", fs::copy_options::recursive);
    return d;
  }();
  writeBytes(dir / "fuzz.json", data, size);
  // The same bytes also serve as a prefab, so an input can refer to itself.
  writeBytes(dir / "prefabs" / "fuzz.json", data, size);

  World world;
  registerAllTypes(world.types());
  world.scenes().setAssets(dir);
  world.scenes().setBuildList({{"Fuzz", 0, "fuzz.json"}});
  const std::string error = world.scenes().loadNow("Fuzz");
  if (std::getenv("ALOFT_FUZZ_VERBOSE")) std::fprintf(stderr, "load: %s\n", error.c_str());
  // A refused scene passes only if the loader left no root object behind.
  if (!error.empty()) return world.roots().empty() ? "" : "a refused scene left objects behind";
  world.runFrame(1.0 / 60.0);
  for (const auto& root : world.roots())
    if (!finite(root->transform().position())) return "a loaded object has a non-finite position";
  return "";
}

std::string fuzzSettingsInput(const std::uint8_t* data, std::size_t size) {
  const fs::path dir = freshScratch("settings");
  writeBytes(dir / "config" / "settings.json", data, size);
  Log log;
  Settings settings;
  // Whatever the bytes are, a bad player file must not make the load fail.
  if (std::string error = loadSettings(dir, dir / "config", settings, log); !error.empty())
    return "the player's file stopped the load: " + error;
  // The same bytes as the player's own preferences, which the settings screen writes.
  writeBytes(dir / "config" / "player-settings.json", data, size);
  PlayerSettingsService preferences(dir / "config" / "player-settings.json", log);
  const PlayerSettings& read = preferences.settings();
  // The ranges are tested as what must hold and then negated, because comparisons with NaN are
  // false: a NaN volume is caught here, while `v < 0 || v > 1` would let it through.
  if (!(read.musicVolume >= 0.0f && read.musicVolume <= 1.0f && read.effectsVolume >= 0.0f &&
        read.effectsVolume <= 1.0f && read.stickSensitivity >= kMinStickSensitivity &&
        read.stickSensitivity <= kMaxStickSensitivity && read.keys.is_object()))
    return "the player's preferences hold a value out of range";
  return "";
}

std::string fuzzStoreInput(const std::uint8_t* data, std::size_t size) {
  const fs::path dir = freshScratch("store");
  // The input takes the place of the database file itself, so opening has to cope with a damaged
  // one.
  writeBytes(dir / SqliteStore::kFileName, data, size);
  Log log;
  if (std::getenv("ALOFT_FUZZ_VERBOSE")) log.addSink(stderrSink());
  {
    log.capture(true);
    std::unique_ptr<SqliteStore> store = SqliteStore::open(dir, log);
    // A newer game's file is left as it is: the one refusal a writable folder may give.
    if (!store && log.captured().size() == 1 &&
        log.captured()[0].find("made by a newer version") != std::string::npos)
      return "";
    if (!store) return "a writable folder gave no store";
    store->writeInt("FuzzProbe", 12345);
    store->writeString("FuzzText", "kept");
    store->flush();
  }
  // The first store was closed at the end of the block, so the values read below come from the
  // file and not from its memory.
  std::unique_ptr<SqliteStore> again = SqliteStore::open(dir, log);
  if (!again) return "the store did not open again";
  if (again->readInt("FuzzProbe") != 12345 || again->readString("FuzzText") != "kept")
    return "a flushed write was lost";
  return "";
}

}  // namespace aloft::test
