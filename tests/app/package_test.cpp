// The Debian package: what it holds and declares, and that installing it, upgrading over it and
// removing and purging it never touch a player's progress. It is installed into a scratch root
// with dpkg --root (skipped where dpkg or cpack is missing, or without the rights dpkg needs).

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/store/store_test_support.h"
#include "support/command_run.h"

namespace aloft::test {
namespace {

namespace fs = std::filesystem;

TEST(DebianPackage, HoldsTheGameAndLeavesProgressAloneThroughInstallUpgradeAndRemoval) {
  if (runCommand("command -v dpkg-deb && command -v cpack").status != 0 || ::getuid() != 0)
    GTEST_SKIP() << "no dpkg, no cpack, or no rights to install into a scratch root";
  TempFolder scratch;
  const std::string dir = scratch.path().string();
  const CommandRun built = runCommand("cd '" + dir + "' && cpack -G DEB --config '" +
                                      std::string(ALOFT_BUILD_DIR) + "/CPackConfig.cmake'");
  ASSERT_EQ(built.status, 0) << built.output;
  const std::string deb = dir + "/aloft_0.1.0_amd64.deb";
  ASSERT_TRUE(fs::exists(deb)) << built.output;

  const CommandRun contents = runCommand("dpkg-deb -c '" + deb + "'");
  for (const char* file : {"./usr/games/aloft", "./usr/share/aloft/assets/scenes.json",
                           "./usr/share/applications/org.aloft.Aloft.desktop",
                           "./usr/share/metainfo/org.aloft.Aloft.metainfo.xml",
                           "./usr/share/icons/hicolor/scalable/apps/org.aloft.Aloft.svg",
                           "./usr/share/icons/hicolor/256x256/apps/org.aloft.Aloft.png",
                           "./usr/share/man/man6/aloft.6.gz", "./usr/share/doc/aloft/copyright"})
    EXPECT_NE(contents.output.find(file), std::string::npos) << file;
  const CommandRun depends = runCommand("dpkg-deb -f '" + deb + "' Depends");
  for (const char* library : {"libsdl2-2.0-0", "libopenal1", "libsqlite3-0", "libbullet"})
    EXPECT_NE(depends.output.find(library), std::string::npos) << depends.output;
  // No maintainer scripts: nothing runs at install, upgrade or removal.
  const CommandRun control = runCommand("dpkg-deb -I '" + deb + "'");
  for (const char* script : {"preinst", "postinst", "prerm", "postrm"})
    EXPECT_EQ(control.output.find(script), std::string::npos) << script;

  // A player's progress in the scratch root's home, and the package's earlier version (0.0.9).
  const fs::path root = scratch / "root";
  const fs::path progress = root / "root/.local/share/aloft/progress.db";
  fs::create_directories(progress.parent_path());
  fs::create_directories(root / "var/lib/dpkg/info");
  fs::create_directories(root / "var/lib/dpkg/updates");
  writeFile(root / "var/lib/dpkg/status", "");
  writeFile(progress, "the player's progress");
  const std::string unpacked = dir + "/unpacked";
  ASSERT_EQ(runCommand("dpkg-deb -R '" + deb + "' '" + unpacked +
                       "' && sed -i "
                       "'s/^Version: .*/Version: 0.0.9/' '" +
                       unpacked +
                       "/DEBIAN/control' && "
                       "dpkg-deb -b '" +
                       unpacked + "' '" + dir + "/old.deb'")
                .status,
            0);
  const std::string dpkg = "dpkg --root='" + root.string() +
                           "' --force-depends --force-script-chrootless --log=/dev/null ";
  for (const std::string& step : {dpkg + "-i '" + dir + "/old.deb'", dpkg + "-i '" + deb + "'",
                                  dpkg + "-r aloft", dpkg + "-P aloft"}) {
    SCOPED_TRACE(step);
    const CommandRun run = runCommand(step);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(readFile(progress), "the player's progress");
    if (step.find("-i '" + deb) != std::string::npos) {
      EXPECT_TRUE(fs::exists(root / "usr/games/aloft")) << "the upgrade did not install";
    }
  }
  EXPECT_FALSE(fs::exists(root / "usr/games/aloft"));
}

}  // namespace
}  // namespace aloft::test
