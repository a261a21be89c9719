// The settings screen's Export and Import buttons, clicked in the program as a player would: the
// export is a dated save file in the download folder that another data folder imports whole, and
// a damaged file or none at all is said on the screen and changes nothing.

#include <gtest/gtest.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/store/save_folder.h"
#include "platform/store/store_test_support.h"
#include "support/command_run.h"

namespace aloft::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kButtons = "/Canvas/Settings Panel/Card/Sound Page/Save File/";
constexpr const char* kMessage = "/Canvas/Settings Panel/Card/Save Notice/Message";

struct Clicked {
  int status = -1;
  std::string output;
  std::string notice;   // the notice's text, its lines joined again
  std::string coinBar;  // the menu's coins
  nlohmann::json store;
};

// Opens the settings from the menu and clicks `button` with the downloads in `downloads`.
Clicked clickSaveButton(const fs::path& data, const fs::path& downloads, const std::string& button,
                        const std::string& extra = "", const std::string& after = "") {
  const CommandRun r = runCommand("XDG_DOWNLOAD_DIR='" + downloads.string() + "' " + ALOFT_PROGRAM +
                                  " --headless --data-dir '" + data.string() +
                                  "' --start-scene Mainmenu --seconds 2 --dump-ui --dump-store " +
                                  extra + " --click '/Canvas/Home/Top Buttons/Settings' --click '" +
                                  kButtons + button + "' " + after);
  Clicked c{r.status, r.output, "", "", nullptr};
  auto line = [&r](const std::string& key) -> nlohmann::json {
    const std::size_t at = r.output.find("{\"" + key + "\"");
    if (at == std::string::npos) return nullptr;
    return nlohmann::json::parse(r.output.substr(at, r.output.find('\n', at) - at));
  };
  if (const nlohmann::json ui = line("ui"); !ui.is_null())
    for (const auto& entry : ui["ui"]) {
      if (!entry.contains("text")) continue;
      if (entry["path"] == "/Canvas/Coin Bar/Coins") c.coinBar = entry["text"];
      if (entry["path"] != kMessage) continue;
      // Lines break after a '/' or in place of a space.
      for (const char ch : entry["text"].get<std::string>())
        c.notice += ch != '\n' ? std::string(1, ch) : c.notice.ends_with('/') ? "" : " ";
    }
  if (const nlohmann::json store = line("store"); !store.is_null()) c.store = store["store"];
  return c;
}

TEST(SettingsSave, ExportWritesADatedFileInTheDownloadsThatImportRestoresElsewhere) {
  TempFolder from, to, again, downloads;
  const Clicked exported = clickSaveButton(from.path(), downloads.path(), "Export",
                                           "--set CoinCount=725 --set Unlocked=4");
  ASSERT_EQ(exported.status, 0) << exported.output;
  const fs::path file = downloads / datedSaveName(std::time(nullptr));
  ASSERT_TRUE(fs::exists(file)) << exported.output;
  EXPECT_EQ(exported.notice, "Progress saved to " + file.string());

  const Clicked imported = clickSaveButton(to.path(), downloads.path(), "Import", "--set Old=1");
  ASSERT_EQ(imported.status, 0) << imported.output;
  EXPECT_EQ(imported.notice, "Progress imported from " + file.string());
  EXPECT_EQ(imported.store["CoinCount"], 725);
  EXPECT_EQ(imported.store["Unlocked"], 4);
  EXPECT_FALSE(imported.store.contains("Old")) << "an import replaces the progress";
  EXPECT_EQ(imported.coinBar, "0") << "the menu was shown before the import";

  // Closing the notice brings the menu back with the imported coins.
  const Clicked closed = clickSaveButton(again.path(), downloads.path(), "Import", "",
                                         "--click '/Canvas/Settings Panel/Card/Save Notice/OK'");
  ASSERT_EQ(closed.status, 0) << closed.output;
  EXPECT_EQ(closed.coinBar, "725");
}

TEST(SettingsSave, ImportSaysWhyNothingWasImported) {
  TempFolder downloads;
  const struct {
    const char* name;
    const char* file;  // written into the downloads, "" for none
    std::string said;
  } cases[] = {
      {"no save file", "",
       "No save file (aloft-save-*.json) was found in " + downloads.path().string()},
      {"a damaged one", "aloft-save-2026-01-02.json", "Not imported: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder data;
    if (*c.file) writeFile(downloads / c.file, "{\"format\": \"aloft-save\", \"version\": 1, ");
    const Clicked r = clickSaveButton(data.path(), downloads.path(), "Import", "--set CoinCount=9");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.notice.rfind(c.said, 0), 0u) << r.notice;
    if (*c.file) {
      EXPECT_NE(r.notice.find("is not a saved game"), std::string::npos) << r.notice;
    }
    EXPECT_EQ(r.store["CoinCount"], 9) << "a refused import changed the progress";
  }
}

}  // namespace
}  // namespace aloft::test
