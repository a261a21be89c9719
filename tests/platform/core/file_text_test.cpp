// Data files that are not regular files: a FIFO, a device or a folder where a prefab, the shipped
// settings or the player's settings should be is refused with a message naming the file, at once,
// instead of waiting for a writer that never comes or reading without end.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <string>

#include "platform/core/file_text.h"
#include "platform/core/log.h"
#include "platform/core/scene_file.h"
#include "platform/core/world.h"
#include "platform/settings/player_settings.h"
#include "platform/settings/settings.h"
#include "platform/store/store_test_support.h"

namespace aloft::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct Kind {
  const char* name;
  // Puts a file of this kind at `path` (or something that stands for one); false when it cannot.
  std::function<bool(const fs::path& path)> make;
  const char* reason;
};

// Each reader reads `path` and says what it reported ("" when it read the file as if it were one).
struct Reader {
  const char* name;
  std::function<std::string(const fs::path& folder, const fs::path& path)> read;
};

const Kind kKinds[] = {
    {"FIFO", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0600) == 0; },
     "it is a FIFO, not a regular file"},
    {"folder", [](const fs::path& p) { return fs::create_directory(p); },
     "it is a folder, not a file"},
    // The null device (made where the tests may; a device that never ends would be worse).
    {"device",
     [](const fs::path& p) { return ::mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0; },
     "it is a device, not a regular file"},
};

const Reader kReaders[] = {
    {"whole file",
     [](const fs::path&, const fs::path& path) {
       std::string why;
       return readRegularFile(path, why) ? std::string() : path.string() + ": " + why;
     }},
    {"prefab",
     [](const fs::path& folder, const fs::path& path) {
       World world;
       SceneReader reader(world, folder);
       std::string error;
       return reader.readJson(path.filename().string(), error) ? std::string() : error;
     }},
    {"shipped settings",
     [](const fs::path&, const fs::path& path) {
       Settings settings;
       return readSettingsFile(path, settings);
     }},
    {"player settings",
     [](const fs::path&, const fs::path& path) {
       Log log;
       log.capture(true);
       PlayerSettingsService settings(path, log);
       return log.captured().empty() ? std::string() : log.captured()[0];
     }},
};

TEST(NonRegularFiles, AreRefusedAtOnceWithAMessageNamingThem) {
  for (const Kind& kind : kKinds) {
    for (const Reader& reader : kReaders) {
      SCOPED_TRACE(std::string(reader.name) + " that is a " + kind.name);
      TempFolder folder;
      const fs::path path = folder / "file.json";
      if (!kind.make(path)) continue;  // no rights to make a device here
      auto read = std::async(std::launch::async, [&] { return reader.read(folder.path(), path); });
      if (read.wait_for(5s) != std::future_status::ready) {
        // Still waiting for a writer: give it one that writes nothing, so the reader ends.
        const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
        read.wait();
        ADD_FAILURE() << "the reader waited on the file";
        continue;
      }
      const std::string said = read.get();
      EXPECT_NE(said.find(kind.reason), std::string::npos) << said;
      EXPECT_NE(said.find("file.json"), std::string::npos) << said;
    }
  }
}

}  // namespace
}  // namespace aloft::test
