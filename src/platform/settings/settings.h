#pragma once
// The game's settings: the ad service key, the five ad unit identifiers, the test network's
// behaviour and the store-page and privacy-page addresses. They ship in the assets folder
// ("settings.json") and a file of the same form in the config folder overrides any of them:
//
//   {"format": 1,
//    "ads": {"serviceKey": "<86 letters, digits, '-' or '_'>", "appOpenAdUnitId": "<16 hex
//    digits>",
//            "interstitialAdUnitId", "rewardedAdUnitId", "bannerAdUnitId", "mrecAdUnitId": ...,
//            "adPlatform": "<text>",
//            "testNetwork": {"initialiseDelay": s, "loadDelay": s, "advertSeconds": s,
//                            "revenue": dollars, "networks": ["name", ...]}},
//    "share": {"storePageAddress": "<url>", "privacyPageAddress": "<url>"}}
//
// The service key is a secret of the game's ad account: no message ever shows its value.

#include <filesystem>
#include <string>

#include "platform/ads/test_ad_network.h"
#include "platform/core/service.h"

namespace aloft {

class World;
class Log;

struct AdSettings {
  std::string serviceKey;
  std::string appOpenAdUnitId;
  std::string interstitialAdUnitId;
  std::string rewardedAdUnitId;
  std::string bannerAdUnitId;
  std::string mrecAdUnitId;
  std::string adPlatform = "Aloft";  // the "ad_platform" of impression events
  TestNetworkSettings testNetwork;
};

struct Settings {
  AdSettings ads;
  std::string storePageAddress;
  std::string privacyPageAddress;
};

// Reads one settings file over `settings`: every key the file has replaces that value; the others
// stay. On a fault `settings` is left as it was and the result is "file:place: what is wrong".
std::string readSettingsFile(const std::filesystem::path& file, Settings& settings);

// The shipped settings (settings.json of the assets folder, when there is one), then the player's
// own (settings.json of the config folder, when there is one). Returns "" or the fault of the
// shipped file, which the game cannot run past. A fault in the player's file is logged and the
// shipped values stay.
std::string loadSettings(const std::filesystem::path& assetsDir,
                         const std::filesystem::path& configDir, Settings& settings, Log& log);

// The world's settings, for behaviours; defaults until the program installs the loaded ones.
class SettingsService : public Service {
 public:
  SettingsService() = default;
  explicit SettingsService(Settings loaded) : settings(std::move(loaded)) {}
  Settings settings;
};
Settings& settingsOf(World& world);

}  // namespace aloft
