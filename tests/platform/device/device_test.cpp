// The headless device: which addresses open, the injected clock and its date text, sharing and the
// network answer.

#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/device/device.h"

namespace aloft::test {
namespace {

TEST(DeviceAddresses, OnlyAbsoluteHttpsAddressesOfReasonableLengthOpen) {
  struct Case {
    std::string address;
    bool opens;
  };
  const std::vector<Case> cases = {
      {"https://example.org/aloft", true},
      {"https://example.org", true},
      {"HTTPS://example.org", false},
      {"http://example.org", false},
      {"https://", false},
      {"https:///path", false},
      {"https://@example.org", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"example.org", false},
      {"", false},
      {"https://example.org/a b", false},
      {"https://example.org/\n", false},
      {"https://example.org/; rm -rf ~", false},
      {"https://example.org/" + std::string(Device::kMaxAddressLength - 20, 'a'), true},
      {"https://example.org/" + std::string(Device::kMaxAddressLength - 19, 'a'), false},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // A new world for each case keeps the opened list and the captured log down to this one
    // address.
    World world;
    world.log().capture(true);
    Device& device = world.device();
    EXPECT_EQ(device.openAddress(cases[i].address, world.log()), cases[i].opens) << "case " << i;
    EXPECT_EQ(device.openedAddresses().size(), cases[i].opens ? 1u : 0u) << "case " << i;
    // Opening and refusing both log exactly one line. This must be an ASSERT, since the checks
    // below index the first captured line.
    ASSERT_EQ(world.log().captured().size(), 1u) << "case " << i;
    EXPECT_EQ(world.log().captured()[0].starts_with("Refused to open"), !cases[i].opens)
        << "case " << i;
    if (!cases[i].opens) {
      EXPECT_LE(world.log().captured()[0].size(), 200u) << "a refused address is quoted briefly";
    }
  }
}

TEST(DeviceClock, ParsesUtcTimesAndRefusesOthers) {
  const auto t = parseUtcTime("2026-12-24T23:59:58Z");
  ASSERT_TRUE(t);
  EXPECT_EQ(utcDateText(*t), "2026-12-24");
  // Two seconds after 23:59:58 is midnight, so the date must roll over.
  EXPECT_EQ(utcDateText(*t + std::chrono::seconds(2)), "2026-12-25");
  EXPECT_EQ(*parseUtcTime("2026-12-24T23:59:58.5Z") - *t, std::chrono::milliseconds(500));
  EXPECT_EQ(utcDateText(*parseUtcTime("0999-01-02T00:00:00Z")), "0999-01-02");
  // In order: no Z, a space for the T, a day February lacks, hour 24, an offset instead of Z, a
  // word, and nothing.
  for (const char* bad : {"2026-12-24T23:59:58", "2026-12-24 23:59:58Z", "2026-02-30T00:00:00Z",
                          "2026-12-24T24:00:00Z", "2026-12-24T23:59:58+01:00", "yesterday", ""})
    EXPECT_FALSE(parseUtcTime(bad)) << bad;
}

TEST(DeviceClock, AnInjectedClockRunsOnWithRealTimeNotGameTime) {
  World world;
  Device& device = world.device();
  // Time run before the injection must not count; the exact comparison further down would be off
  // if it did.
  world.runFrame(1.0);
  device.injectClock(*parseUtcTime("2026-12-24T23:59:58Z"), world.time());
  EXPECT_EQ(utcDateText(device.utcNow()), "2026-12-24");
  // Scale 0 halts game time, so the half second gained by the two frames can only come from real
  // time.
  world.time().setTimeScale(0.0);
  world.runFrame(0.25);
  world.runFrame(0.25);
  EXPECT_EQ(device.utcNow(), *parseUtcTime("2026-12-24T23:59:58.5Z"));
  // Six more quarter seconds bring the total to 2.0 s, which lands exactly on midnight.
  for (int i = 0; i < 6; ++i)
    world.runFrame(0.25);
  EXPECT_EQ(utcDateText(device.utcNow()), "2026-12-25");
}

TEST(DeviceStandIn, SharesToItsClipboardAndAnswersTheNetworkAsTold) {
  World world;
  Device& device = world.device();
  EXPECT_EQ(device.share("Subject", "https://example.org/game"), ShareOutcome::CopiedToClipboard);
  // The clipboard receives the second argument alone, without the subject.
  EXPECT_EQ(device.clipboardText(), "https://example.org/game");
  EXPECT_TRUE(device.networkReachable());
  device.overrideNetwork(false);
  EXPECT_FALSE(device.networkReachable());
  device.quit(world);
  EXPECT_TRUE(world.quitRequested());
}

}  // namespace
}  // namespace aloft::test
