// The installed tree: `cmake --install` into a DESTDIR, the program run from there headless with no
// options finds its assets, and the desktop entry and metainfo pass their validators.

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "support/command_run.h"

namespace aloft::test {
namespace {

namespace fs = std::filesystem;

class InstalledTree : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root = fs::temp_directory_path() / ("aloft-install-test-" + std::to_string(::getpid()));
    fs::remove_all(root);
    install = runCommand("DESTDIR=" + root.string() + " cmake --install " + ALOFT_BUILD_DIR +
                         " --prefix /usr");
  }
  static void TearDownTestSuite() { fs::remove_all(root); }

  static fs::path installed(const std::string& path) { return root / "usr" / path; }

  static inline fs::path root;
  static inline CommandRun install;
};

TEST_F(InstalledTree, HoldsTheProgramItsAssetsAndTheDesktopFiles) {
  ASSERT_EQ(install.status, 0) << install.output;
  for (const char* path :
       {"games/aloft", "share/aloft/assets/scenes.json",
        "share/applications/org.aloft.Aloft.desktop", "share/metainfo/org.aloft.Aloft.metainfo.xml",
        "share/doc/aloft/copyright", "share/icons/hicolor/scalable/apps/org.aloft.Aloft.svg",
        "share/icons/hicolor/16x16/apps/org.aloft.Aloft.png",
        "share/icons/hicolor/48x48/apps/org.aloft.Aloft.png",
        "share/icons/hicolor/512x512/apps/org.aloft.Aloft.png"})
    EXPECT_TRUE(fs::exists(installed(path))) << path;
  // A copy, not the build tree's link back into the sources.
  EXPECT_FALSE(fs::is_symlink(installed("share/aloft/assets")));
}

TEST_F(InstalledTree, ProgramFindsItsAssetsWithNoOptions) {
  ASSERT_EQ(install.status, 0) << install.output;
  const fs::path data = root / "data";
  const CommandRun run = runCommand(installed("games/aloft").string() + " --headless --seconds 6" +
                                    " --data-dir " + data.string());
  EXPECT_EQ(run.status, 0) << run.output;
  // The splash scene comes first and hands over to the main menu, both read from the copy.
  EXPECT_NE(run.output.find("Scene \"Splash\" loaded"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Scene \"Mainmenu\" loaded"), std::string::npos) << run.output;
}

TEST_F(InstalledTree, DesktopEntryAndMetainfoValidate) {
  ASSERT_EQ(install.status, 0) << install.output;
  const CommandRun desktop = runCommand(
      "desktop-file-validate " + installed("share/applications/org.aloft.Aloft.desktop").string());
  EXPECT_EQ(desktop.status, 0) << desktop.output;
  EXPECT_EQ(desktop.output, "") << desktop.output;  // warnings too
  const CommandRun metainfo =
      runCommand("appstreamcli validate --no-net " +
                 installed("share/metainfo/org.aloft.Aloft.metainfo.xml").string());
  EXPECT_EQ(metainfo.status, 0) << metainfo.output;
}

}  // namespace
}  // namespace aloft::test
