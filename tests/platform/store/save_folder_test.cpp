// Where Export and Import start: the download folder the desktop's user-dirs file names, read as
// the desktop writes it, with the fallbacks when it names none that is there.

#include "platform/store/save_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/store/store_test_support.h"

namespace aloft::test {
namespace {

namespace fs = std::filesystem;

// Checks userDirsDownloadFolder, which parses the text of a user-dirs file against a given home,
// and chooseSaveFolder, which picks a folder that exists. The choice goes from the
// XDG_DOWNLOAD_DIR variable to the user-dirs file, then ~/Downloads, then the home, then the data
// folder. Variables come in through a lookup function, so the tests leave the process's own
// environment alone.
TEST(SaveFolder, ReadsTheDownloadFolderOfAUserDirsFile) {
  // Commented lines do not count, blanks around an unquoted value are dropped, backslash escapes
  // are undone, and the last assignment wins: /first then /second gives /second. A relative path
  // yields no folder.
  const struct {
    const char* text;
    std::optional<fs::path> folder;
  } cases[] = {
      {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n",
       "/home/pat/Downloads"},
      {"# XDG_DOWNLOAD_DIR=\"/commented\"\n  XDG_DOWNLOAD_DIR=/srv/dl/  \r\n", "/srv/dl"},
      {"XDG_DOWNLOAD_DIR=\"$HOME/My\\ \\\"Files\\\"\"", "/home/pat/My \"Files\""},
      {"XDG_DOWNLOAD_DIR=\"$HOME\"", "/home/pat"},
      {"XDG_DOWNLOAD_DIR=\"/first\"\nXDG_DOWNLOAD_DIR=\"/second\"", "/second"},
      {"XDG_DOWNLOAD_DIR=\"$HOMEWORK/x\"", std::nullopt},  // not $HOME, and not absolute
      {"XDG_DOWNLOAD_DIR=\"Downloads\"", std::nullopt},
      {"XDG_DOWNLOAD_DIRS=\"/elsewhere\"", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(userDirsDownloadFolder(c.text, "/home/pat"), c.folder);
  }
  EXPECT_EQ(userDirsDownloadFolder("XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"", ""), std::nullopt)
      << "no home to put in its place";
}

TEST(SaveFolder, FallsBackWhenTheNamedFolderIsNotThere) {
  TempFolder home, data;
  fs::create_directories(home / "Fetched");
  fs::create_directories(home / ".config");
  // The rows share one home. Fetched and .config exist throughout, so in the second row the
  // variable, the file and ~/Downloads all name folders that are there, and the variable wins.
  const struct {
    const char* name;
    std::map<std::string, std::string> environment;
    const char* userDirs;  // ~/.config/user-dirs.dirs, nullptr for none
    bool downloadsFolder;  // ~/Downloads is there
    fs::path chosen;
  } cases[] = {
      {"the user-dirs file",
       {{"HOME", home.path()}},
       "XDG_DOWNLOAD_DIR=\"$HOME/Fetched\"",
       true,
       home / "Fetched"},
      {"the environment first",
       {{"HOME", home.path()}, {"XDG_DOWNLOAD_DIR", (home / ".config").string()}},
       "XDG_DOWNLOAD_DIR=\"$HOME/Fetched\"",
       true,
       home / ".config"},
      {"a named folder that is missing",
       {{"HOME", home.path()}},
       "XDG_DOWNLOAD_DIR=\"$HOME/Gone\"",
       true,
       home / "Downloads"},
      {"no Downloads either", {{"HOME", home.path()}}, nullptr, false, home.path()},
      {"no home", {}, nullptr, false, data.path()},
      {"a relative home", {{"HOME", "pat"}}, nullptr, false, data.path()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous row left, since a stale file would decide this row's result.
    // fs::remove returns false for a missing path, so the first row needs no special case.
    fs::remove(home / ".config" / "user-dirs.dirs");
    if (c.userDirs) writeFile(home / ".config" / "user-dirs.dirs", c.userDirs);
    fs::remove(home / "Downloads");
    if (c.downloadsFolder) fs::create_directory(home / "Downloads");
    const auto variable = [&c](const char* name) -> std::optional<std::string> {
      const auto it = c.environment.find(name);
      return it == c.environment.end() ? std::nullopt : std::optional(it->second);
    };
    EXPECT_EQ(chooseSaveFolder(data.path(), variable), c.chosen);
  }
}

}  // namespace
}  // namespace aloft::test
