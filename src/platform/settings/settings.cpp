/*
 * Reads JSON settings files over a Settings value and gives the rest of the game access to the
 * result. loadSettings applies the shipped file and then the player's own, each through
 * readSettingsFile, which parses the text, lets SettingsParse fill a copy and replaces the
 * caller's value only when the whole file passed. Faults travel up as strings, an empty one
 * meaning success, so each step is checked before the next begins. A fault in the shipped file
 * goes back to the caller, while one in the player's file is only logged.
 */
#include "platform/settings/settings.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "platform/core/file_text.h"
#include "platform/core/json_text.h"
#include "platform/core/world.h"

namespace aloft {

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

constexpr int kFormat = 1;
constexpr std::size_t kServiceKeyLength = 86;
constexpr std::size_t kAdUnitIdLength = 16;

// Reads one file's values, stopping at the first fault, which names the JSON pointer of the value.
class SettingsParse {
 public:
  // Writes into `out` as it reads, so a fault leaves the values read before it in place; this is
  // why readSettingsFile must pass a copy.
  SettingsParse(std::string file, Settings& out) : file_(std::move(file)), out_(out) {}

  std::string run(const Json& root) {
    if (!root.is_object()) return at("", "expected an object of settings");
    // Comes before the check of key names, so a file of another format gets this message rather
    // than a complaint about an unknown key.
    if (!root.contains("format") || root["format"] != kFormat)
      return at("/format", fmt::format("expected \"format\": {}", kFormat));
    if (std::string e = keysOnly(root, "", {"format", "ads", "share", "comment"}); !e.empty())
      return e;
    if (root.contains("ads"))
      if (std::string e = readAds(root["ads"]); !e.empty()) return e;
    if (root.contains("share"))
      if (std::string e = readShare(root["share"]); !e.empty()) return e;
    return "";
  }

 private:
  // Builds messages such as "settings.json:/ads/testNetwork/networks/1: expected a network name
  // (text)"; the empty place of the root is shown as "/".
  std::string at(const std::string& place, const std::string& message) const {
    return fmt::format("{}:{}: {}", file_, place.empty() ? "/" : place, message);
  }

  // Refuses keys outside `known`, so a misspelt one is reported rather than silently ignored. It
  // also makes sure the value is an object, which the readers rely on when they look keys up
  // afterwards. "comment" is accepted at every level and never read, which leaves room for notes.
  std::string keysOnly(const Json& object, const std::string& place,
                       std::initializer_list<std::string_view> known) const {
    if (!object.is_object()) return at(place, "expected an object");
    for (const auto& [key, value] : object.items())
      if (std::find(known.begin(), known.end(), key) == known.end())
        return at(place + "/" + key, fmt::format("unknown setting \"{}\"", key));
    return "";
  }

  // The value's text; the message never repeats a value, as some are secret.
  std::string text(const Json& object, const std::string& place, const char* key,
                   std::string& out) const {
    // A missing key leaves `out` as it was, which is how a file overrides only what it holds. The
    // test must come first, since operator[] on a const Json needs the key to exist.
    if (!object.contains(key)) return "";
    const Json& v = object[key];
    if (!v.is_string()) return at(place + "/" + key, "expected text");
    out = v.get<std::string>();
    return "";
  }

  std::string number(const Json& object, const std::string& place, const char* key,
                     double& out) const {
    if (!object.contains(key)) return "";
    const Json& v = object[key];
    if (!v.is_number() || v.get<double>() < 0.0)
      return at(place + "/" + key, "expected a number, 0 or more");
    out = v.get<double>();
    return "";
  }

  std::string readAds(const Json& ads) {
    const std::string place = "/ads";
    if (std::string e =
            keysOnly(ads, place,
                     {"serviceKey", "appOpenAdUnitId", "interstitialAdUnitId", "rewardedAdUnitId",
                      "bannerAdUnitId", "mrecAdUnitId", "adPlatform", "testNetwork", "comment"});
        !e.empty())
      return e;
    AdSettings& a = out_.ads;
    if (std::string e = text(ads, place, "serviceKey", a.serviceKey); !e.empty()) return e;
    // Checked only when this file has the key, so leaving it out is no fault. An empty string is
    // one, as its length is 0 and not 86.
    if (ads.contains("serviceKey") && !isServiceKey(a.serviceKey))
      return at(place + "/serviceKey",
                fmt::format("expected {} letters, digits, '-' or '_'", kServiceKeyLength));
    const std::pair<const char*, std::string*> units[] = {
        {"appOpenAdUnitId", &a.appOpenAdUnitId},
        {"interstitialAdUnitId", &a.interstitialAdUnitId},
        {"rewardedAdUnitId", &a.rewardedAdUnitId},
        {"bannerAdUnitId", &a.bannerAdUnitId},
        {"mrecAdUnitId", &a.mrecAdUnitId}};
    for (const auto& [key, value] : units) {
      if (std::string e = text(ads, place, key, *value); !e.empty()) return e;
      if (ads.contains(key) && !isAdUnitId(*value))
        return at(place + "/" + key,
                  fmt::format("expected {} hexadecimal digits", kAdUnitIdLength));
    }
    if (std::string e = text(ads, place, "adPlatform", a.adPlatform); !e.empty()) return e;
    if (ads.contains("testNetwork")) return readTestNetwork(ads["testNetwork"], a.testNetwork);
    return "";
  }

  std::string readTestNetwork(const Json& network, TestNetworkSettings& t) {
    const std::string place = "/ads/testNetwork";
    if (std::string e = keysOnly(
            network, place,
            {"initialiseDelay", "loadDelay", "advertSeconds", "revenue", "networks", "comment"});
        !e.empty())
      return e;
    if (std::string e = number(network, place, "initialiseDelay", t.initialiseDelay); !e.empty())
      return e;
    if (std::string e = number(network, place, "loadDelay", t.loadDelay); !e.empty()) return e;
    if (std::string e = number(network, place, "advertSeconds", t.advertSeconds); !e.empty())
      return e;
    if (std::string e = number(network, place, "revenue", t.revenue); !e.empty()) return e;
    if (!network.contains("networks")) return "";
    const Json& names = network["networks"];
    if (!names.is_array()) return at(place + "/networks", "expected a list of network names");
    // Names are gathered apart and moved in once all are known to be text. The list replaces the
    // earlier one whole: ["a", "b"] in the shipped file and ["c"] in the player's give ["c"].
    std::vector<std::string> read;
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (!names[i].is_string())
        return at(fmt::format("{}/networks/{}", place, i), "expected a network name (text)");
      read.push_back(names[i].get<std::string>());
    }
    t.networks = std::move(read);
    return "";
  }

  std::string readShare(const Json& share) {
    const std::string place = "/share";
    if (std::string e =
            keysOnly(share, place, {"storePageAddress", "privacyPageAddress", "comment"});
        !e.empty())
      return e;
    if (std::string e = text(share, place, "storePageAddress", out_.storePageAddress); !e.empty())
      return e;
    return text(share, place, "privacyPageAddress", out_.privacyPageAddress);
  }

  static bool isServiceKey(const std::string& s) {
    return s.size() == kServiceKeyLength && std::all_of(s.begin(), s.end(), [](unsigned char c) {
             return std::isalnum(c) || c == '-' || c == '_';
           });
  }
  static bool isAdUnitId(const std::string& s) {
    return s.size() == kAdUnitIdLength &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isxdigit(c); });
  }

  std::string file_;
  Settings& out_;
};

}  // namespace

std::string readSettingsFile(const fs::path& file, Settings& settings) {
  const std::string name = file.string();
  std::string error;
  const std::optional<std::string> read = readRegularFile(file, error);
  if (!read) return fmt::format("{}: cannot be read ({})", name, error);
  const std::string& content = *read;
  std::optional<Json> root = parseJsonText(content, name, error, false);
  if (!root) return error;
  // The copy starts from the current values, so keys the file lacks keep them, and a fault halfway
  // through, whether returned or thrown, changes nothing for the caller.
  Settings parsed = settings;
  try {
    if (error = SettingsParse(name, parsed).run(*root); !error.empty()) return error;
  } catch (const std::exception& e) {
    return fmt::format("{}: {}", name, exceptionReason(e));
  }
  settings = std::move(parsed);
  return "";
}

std::string loadSettings(const fs::path& assetsDir, const fs::path& configDir, Settings& settings,
                         Log& log) {
  std::error_code ec;
  if (const fs::path shipped = assetsDir / "settings.json"; fs::exists(shipped, ec))
    if (std::string error = readSettingsFile(shipped, settings); !error.empty()) return error;
  // Runs second so that the player's values win. The test for an empty configDir is needed because
  // the path would otherwise be plain "settings.json", looked up in the current directory.
  if (const fs::path own = configDir / "settings.json"; !configDir.empty() && fs::exists(own, ec))
    if (std::string error = readSettingsFile(own, settings); !error.empty())
      log.writef("{}; the game goes on with the settings it ships with", error);
  return "";
}

// Gives a reference to the service's own value, not a copy, so a change made through it is seen by
// later readers.
Settings& settingsOf(World& world) {
  return world.service<SettingsService>().settings;
}

}  // namespace aloft
