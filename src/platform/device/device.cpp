/*
 * Supplies the device service on demand and implements its headless behaviour, with free helpers
 * that parse and format UTC times and vet addresses. Public calls such as utcNow(), openAddress(),
 * networkReachable() and pulse() first apply the shared rules (injected clock, address check,
 * override, haptics switch), then reach the platform through protected virtual hooks. A subclass
 * therefore replaces the hooks and keeps the rules.
 */
#include "platform/device/device.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/world.h"

namespace aloft {

// Services are keyed by the type they are installed under, so a subclass is found here only if
// installed as Device, and before the first call; otherwise that call installs the headless one.
Device& World::device() {
  return service<Device>();
}

namespace {

bool readNumber(std::string_view text, std::size_t at, std::size_t digits, int& out) {
  if (at + digits > text.size()) return false;
  const char* first = text.data() + at;
  // from_chars alone would accept a minus sign and stop quietly at a stray character: "-5" and
  // "1x" must fail.
  for (std::size_t i = 0; i < digits; ++i)
    if (first[i] < '0' || first[i] > '9') return false;
  return std::from_chars(first, first + digits, out).ec == std::errc();
}

}  // namespace

std::optional<UtcTime> parseUtcTime(std::string_view text) {
  // yyyy-MM-ddTHH:mm:ss[.fff]Z
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  // The shortest valid text has 20 characters, which makes every fixed index below safe to read.
  if (text.size() < 20 || text[4] != '-' || text[7] != '-' ||
      (text[10] != 'T' && text[10] != 't') || text[13] != ':' || text[16] != ':')
    return std::nullopt;
  if (!readNumber(text, 0, 4, year) || !readNumber(text, 5, 2, month) ||
      !readNumber(text, 8, 2, day) || !readNumber(text, 11, 2, hour) ||
      !readNumber(text, 14, 2, minute) || !readNumber(text, 17, 2, second))
    return std::nullopt;
  std::size_t at = 19;
  int millis = 0;
  if (text[at] == '.') {
    // Digits past the third are consumed but dropped, and short fractions are scaled up: ".5"
    // gives 500, ".1239" gives 123.
    std::size_t digits = 0;
    for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++digits)
      if (digits < 3) millis = millis * 10 + (text[at] - '0');
    if (digits == 0) return std::nullopt;
    for (std::size_t d = digits; d < 3; ++d)
      millis *= 10;
  }
  // The length test comes first: a fraction running to the end of the text leaves `at` equal to
  // its size.
  if (at + 1 != text.size() || (text[at] != 'Z' && text[at] != 'z')) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month),
                                         std::chrono::day(day)};
  // ok() refuses days such as 30 February; a leap second written as 60 is refused too.
  if (!date.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  return UtcTime(std::chrono::sys_days(date)) + std::chrono::hours(hour) +
         std::chrono::minutes(minute) + std::chrono::seconds(second) +
         std::chrono::milliseconds(millis);
}

std::string utcDateText(UtcTime time) {
  // floor rounds towards the past, so times before 1970 also land on their own day.
  const std::chrono::year_month_day date{std::chrono::floor<std::chrono::days>(time)};
  return fmt::format("{:04}-{:02}-{:02}", static_cast<int>(date.year()),
                     static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
}

UtcTime Device::utcNow() const {
  if (injectedStart_ && injectedTime_) {
    const double elapsed = injectedTime_->realTime() - injectedAtRealTime_;
    return *injectedStart_ + std::chrono::milliseconds(std::llround(elapsed * 1000.0));
  }
  return systemUtcNow();
}

// Only a pointer to `time` is kept, so it must outlive its use by utcNow().
void Device::injectClock(UtcTime start, const Time& time) {
  injectedStart_ = start;
  injectedTime_ = &time;
  injectedAtRealTime_ = time.realTime();
}

UtcTime Device::systemUtcNow() const {
  return std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

bool isOpenableAddress(std::string_view address) {
  constexpr std::string_view scheme = "https://";
  // The lower bound also guarantees a character after the scheme for the host check.
  if (address.size() > Device::kMaxAddressLength || address.size() <= scheme.size()) return false;
  if (address.substr(0, scheme.size()) != scheme) return false;
  // The unsigned cast keeps bytes above 0x7f from counting as negative and being refused as
  // control characters.
  for (const char c : address)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
  // A host comes right after the scheme.
  const char first = address[scheme.size()];
  return first != '/' && first != '?' && first != '#' && first != ':' && first != '@';
}

bool Device::openAddress(std::string_view address, Log& log) {
  if (!isOpenableAddress(address)) {
    // Quote a bounded, printable part only: the text may come from anywhere.
    std::string shown;
    for (const char c : address.substr(0, 80))
      shown += static_cast<unsigned char>(c) < ' ' || c == 0x7f ? '?' : c;
    log.writef("Refused to open \"{}{}\": only absolute https:// addresses are opened", shown,
               address.size() > 80 ? "..." : "");
    return false;
  }
  const std::string checked(address);
  opened_.push_back(checked);
  log.writef("Opening {}", checked);
  openCheckedAddress(checked);
  return true;
}

ShareOutcome Device::share(const std::string& subject, const std::string& text) {
  (void)subject;
  // The call is virtual, so a subclass that overrides only the clipboard gets working sharing as
  // well.
  setClipboardText(text);
  return ShareOutcome::CopiedToClipboard;
}

std::string Device::download(const std::filesystem::path& file, const std::string& name) {
  (void)name;
  return file.string() + " cannot be downloaded here: there is no browser to hand it to";
}

bool Device::networkReachable() {
  if (networkOverride_) return *networkOverride_;
  return systemNetworkReachable();
}

int hapticMilliseconds(HapticPulse pulse) {
  // A tap is felt without being a buzz; a jolt is long enough to read as a blow.
  return pulse == HapticPulse::Tap ? 25 : 180;
}

void Device::pulse(HapticPulse pulse) {
  if (!hapticsEnabled_) return;
  // The enum value is the index: a new pulse needs a larger pulseCounts_ and its own duration.
  ++pulseCounts_[static_cast<int>(pulse)];
  playPulse(hapticMilliseconds(pulse));
}

void Device::quit(World& world) {
  world.quit();
}

}  // namespace aloft
