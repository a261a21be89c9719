/*
 * Turns each recorded call into one line of text and answers readiness from flags the test sets.
 * No call here posts a notification, so the lines and the flags are all that a call changes.
 */
#include "platform/ads/scripted_ads.h"

#include <fmt/format.h>
#include <algorithm>

namespace aloft {

// Counts whole-line matches, so "load" alone does not match "load REWARDED unit".
std::size_t ScriptedAds::count(std::string_view call) const {
  return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), call));
}

void ScriptedAds::setServiceKey(const std::string& key) {
  serviceKey = key;
  calls.emplace_back("setServiceKey");
}

void ScriptedAds::initialise() {
  calls.emplace_back("initialise");
}

void ScriptedAds::load(AdKind kind, const std::string& adUnitId) {
  calls.push_back(fmt::format("load {} {}", adFormatName(kind), adUnitId));
}

// Readiness is kept per kind; the unit id plays no part in the answer.
bool ScriptedAds::isReady(AdKind kind, const std::string&) const {
  return ready_[static_cast<std::size_t>(kind)];
}

void ScriptedAds::create(AdKind kind, const std::string& adUnitId, AdViewPosition position) {
  calls.push_back(fmt::format("create {} {} {}", adFormatName(kind), adUnitId,
                              position == AdViewPosition::TopCenter ? "TopCenter" : "BottomLeft"));
}

void ScriptedAds::hide(AdKind kind, const std::string& adUnitId) {
  calls.push_back(fmt::format("hide {} {}", adFormatName(kind), adUnitId));
}

void ScriptedAds::show(AdKind kind, const std::string& adUnitId) {
  calls.push_back(fmt::format("show {} {}", adFormatName(kind), adUnitId));
  // Runs even when the flag was already false; a test must call setReady() again before the next
  // advert.
  if (isFullscreen(kind)) setReady(kind, false);
}

}  // namespace aloft
