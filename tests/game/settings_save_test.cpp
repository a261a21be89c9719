// The settings screen's Export and Import buttons, clicked in the program as a player would: each
// opens the save chooser in the download folder, an export there is a dated save file that
// another data folder imports whole, writing over a file asks first, and a damaged file or none
// at all is said in the chooser and changes nothing.

#include <gtest/gtest.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/store/save_folder.h"
#include "platform/store/store_test_support.h"
#include "support/command_run.h"

namespace aloft::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kButtons = "/Canvas/Settings Panel/Card/Sound Page/Save File/";
constexpr const char* kNotice = "/Canvas/Settings Panel/Card/Save Notice/Message";
constexpr const char* kChooser = "/Canvas/Settings Panel/Save Chooser/Card/";

struct Clicked {
  int status = -1;
  std::string output;
  std::string notice;   // the settings' notice, its lines joined again
  std::string message;  // the chooser's message line, joined the same way
  std::string okText;   // the chooser's OK button
  std::string coinBar;  // the menu's coins
  nlohmann::json store;
};

// Lines break after a '/' or in place of a space.
std::string joined(const std::string& lines) {
  std::string out;
  for (const char ch : lines)
    out += ch != '\n' ? std::string(1, ch) : out.ends_with('/') ? "" : " ";
  return out;
}

// Opens the settings from the menu, clicks `button` with the downloads in `downloads`, then each
// of the chooser's buttons in `inChooser`.
Clicked clickSaveButton(const fs::path& data, const fs::path& downloads, const std::string& button,
                        const std::vector<std::string>& inChooser, const std::string& extra = "",
                        const std::string& after = "") {
  std::string clicks = std::string(" --click '/Canvas/Home/Top Buttons/Settings' --click '") +
                       kButtons + button + "'";
  for (const std::string& name : inChooser)
    clicks += std::string(" --click '") + kChooser + name + "'";
  const CommandRun r = runCommand("XDG_DOWNLOAD_DIR='" + downloads.string() + "' " + ALOFT_PROGRAM +
                                  " --headless --data-dir '" + data.string() +
                                  "' --start-scene Mainmenu --seconds 2 --dump-ui --dump-store " +
                                  extra + clicks + " " + after);
  Clicked c{r.status, r.output, "", "", "", "", nullptr};
  auto line = [&r](const std::string& key) -> nlohmann::json {
    const std::size_t at = r.output.find("{\"" + key + "\"");
    if (at == std::string::npos) return nullptr;
    return nlohmann::json::parse(r.output.substr(at, r.output.find('\n', at) - at));
  };
  if (const nlohmann::json ui = line("ui"); !ui.is_null())
    for (const auto& entry : ui["ui"]) {
      if (!entry.contains("text")) continue;
      const std::string path = entry["path"], text = entry["text"];
      if (path == "/Canvas/Coin Bar/Coins") c.coinBar = text;
      if (path == kNotice) c.notice = joined(text);
      if (path == std::string(kChooser) + "Message") c.message = joined(text);
      if (path == std::string(kChooser) + "OK/Label") c.okText = text;
    }
  if (const nlohmann::json store = line("store"); !store.is_null()) c.store = store["store"];
  return c;
}

TEST(SettingsSave, ExportWritesADatedFileInTheDownloadsThatImportRestoresElsewhere) {
  TempFolder from, to, again, downloads;
  const Clicked exported = clickSaveButton(from.path(), downloads.path(), "Export", {"OK"},
                                           "--set CoinCount=725 --set Unlocked=4");
  ASSERT_EQ(exported.status, 0) << exported.output;
  const fs::path file = downloads / datedSaveName(std::time(nullptr));
  ASSERT_TRUE(fs::exists(file)) << exported.output;
  EXPECT_EQ(exported.notice, "Progress saved to " + file.string());

  // The chooser starts on the newest save file there.
  const Clicked imported =
      clickSaveButton(to.path(), downloads.path(), "Import", {"OK"}, "--set Old=1");
  ASSERT_EQ(imported.status, 0) << imported.output;
  EXPECT_EQ(imported.notice, "Progress imported from " + file.string());
  EXPECT_EQ(imported.store["CoinCount"], 725);
  EXPECT_EQ(imported.store["Unlocked"], 4);
  EXPECT_FALSE(imported.store.contains("Old")) << "an import replaces the progress";
  EXPECT_EQ(imported.coinBar, "0") << "the menu was shown before the import";

  // Closing the notice brings the menu back with the imported coins.
  const Clicked closed = clickSaveButton(again.path(), downloads.path(), "Import", {"OK"}, "",
                                         "--click '/Canvas/Settings Panel/Card/Save Notice/OK'");
  ASSERT_EQ(closed.status, 0) << closed.output;
  EXPECT_EQ(closed.coinBar, "725");
}

TEST(SettingsSave, WritingOverASaveFileAsksFirst) {
  TempFolder data, downloads;
  const fs::path file = downloads / datedSaveName(std::time(nullptr));
  const std::string before = "not overwritten yet";
  writeFile(file, before);
  const Clicked once = clickSaveButton(data.path(), downloads.path(), "Export", {"OK"});
  ASSERT_EQ(once.status, 0) << once.output;
  EXPECT_EQ(readFile(file), before);
  EXPECT_EQ(once.okText, "REPLACE");
  EXPECT_NE(once.message.find("is there already"), std::string::npos) << once.message;

  const Clicked twice = clickSaveButton(data.path(), downloads.path(), "Export", {"OK", "OK"});
  ASSERT_EQ(twice.status, 0) << twice.output;
  EXPECT_NE(readFile(file), before);
  EXPECT_EQ(twice.notice, "Progress saved to " + file.string());
}

TEST(SettingsSave, ImportSaysWhyNothingWasImported) {
  TempFolder downloads;
  const struct {
    const char* name;
    const char* file;  // written into the downloads, "" for none
    std::string said;
  } cases[] = {
      {"no save file", "", "Pick a file first."},
      {"a damaged one", "aloft-save-2026-01-02.json",
       "Not imported: " + (downloads / "aloft-save-2026-01-02.json").string() +
           " is not a saved game (it is not complete JSON"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder data;
    if (*c.file) writeFile(downloads / c.file, "{\"format\": \"aloft-save\", \"version\": 1, ");
    const Clicked r =
        clickSaveButton(data.path(), downloads.path(), "Import", {"OK"}, "--set CoinCount=9");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.message.rfind(c.said, 0), 0u) << r.message;
    EXPECT_EQ(r.okText, "IMPORT") << "the chooser stays open for another pick";
    EXPECT_EQ(r.store["CoinCount"], 9) << "a refused import changed the progress";
  }
}

}  // namespace
}  // namespace aloft::test
