/*
 * Writes a crash report when a fatal signal ends the process and tells the next start about it.
 * The constructor reads the count file the last start left, then composes this start's paths,
 * header and count texts, so the handler finds finished strings. During the run, log lines and
 * input frames go into fixed rings whose newest entries replace the oldest. After arm(), a fatal
 * signal reaches the object through a global pointer; the replay is written first, then the
 * report, then the count file. endedInOrder() clears that pointer and removes the count file.
 */
#include "app/crash_report.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <ctime>
#include <fstream>
#include <initializer_list>
#include <system_error>

#include "app/replay_file.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

namespace aloft {

namespace {

namespace fs = std::filesystem;

constexpr const char* kCountFile = "crashes";

// A handler is given only the signal number, so it finds the object here. The pointer does not own
// the report, which has to stay alive from arm() until endedInOrder().
const CrashReport* armed = nullptr;  // the one report a fatal signal writes

// Plain writes only: what a signal handler may do.
void put(int fd, const char* text, std::size_t size) {
  // write() may take fewer bytes than it was offered, so the rest is offered again; an error or a
  // zero result gives up on what is left.
  while (size > 0) {
    const ssize_t n = ::write(fd, text, size);
    if (n <= 0) return;
    text += n;
    size -= static_cast<std::size_t>(n);
  }
}

void put(int fd, const char* text) {
  put(fd, text, std::strlen(text));
}

// A number in decimal, without the library (which may allocate).
void putNumber(int fd, long long value) {
  // Room for the 20 characters a 64-bit number can need. The lowest digit comes out first, so the
  // buffer fills from its end: 407 stores 7, 0, 4 and leaves `at` at 21.
  char digits[24];
  int at = sizeof digits;
  const bool negative = value < 0;
  // Negated as unsigned, because the smallest long long has no positive counterpart in the signed
  // type.
  unsigned long long v = negative ? 0ull - static_cast<unsigned long long>(value)
                                  : static_cast<unsigned long long>(value);
  do {
    digits[--at] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  if (negative) digits[--at] = '-';
  put(fd, digits + at, sizeof digits - static_cast<std::size_t>(at));
}

// Thousandths, for the input's axes and times.
void putMilli(int fd, float value) {
  // The cast cuts toward zero: -0.0567 becomes -56 and is printed as "-0.056". The sign goes out
  // separately, since a whole part of 0 would lose it.
  const long long milli = static_cast<long long>(value * 1000.0f);
  if (milli < 0) put(fd, "-");
  const long long a = milli < 0 ? -milli : milli;
  putNumber(fd, a / 1000);
  put(fd, ".");
  const long long frac = a % 1000;
  if (frac < 100) put(fd, "0");
  if (frac < 10) put(fd, "0");
  putNumber(fd, frac);
}

const char* signalName(int signal) {
  switch (signal) {
    case SIGSEGV:
      return "SIGSEGV (a bad memory access)";
    case SIGBUS:
      return "SIGBUS (a bad memory access)";
    case SIGFPE:
      return "SIGFPE (an arithmetic fault)";
    case SIGILL:
      return "SIGILL (an illegal instruction)";
    case SIGABRT:
      return "SIGABRT (a failed check)";
    default:
      return "no signal (a test of the report)";
  }
}

extern "C" void onFatalSignal(int signal) {
  if (armed) armed->writeReport(signal);
  // The signal's own end follows: the status says the game crashed.
  std::signal(signal, SIG_DFL);
  // The signal stays blocked while its handler runs, so this one is delivered when the handler
  // returns, and the default action then ends the process.
  std::raise(signal);
}

std::string timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  return stamp;
}

}  // namespace

CrashReport::CrashReport(fs::path dataFolder, std::string commandLine)
    : folder_(std::move(dataFolder)) {
  int crashed = 0;
  std::string lastReport;
  std::string lastReplay;  // none when the crash came outside a level
  {
    // The count stands on the first line, the report's path on the second and, if one was written,
    // the replay's on the third. With no file the count stays 0 and there is no notice.
    std::ifstream in(folder_ / kCountFile);
    in >> crashed;
    // The number's extraction stops before its newline; left there, it would make the first
    // getline return an empty line.
    in.ignore(1);
    std::getline(in, lastReport);
    std::getline(in, lastReplay);
  }
  if (crashed >= 1) {
    notice_ = fmt::format("The game crashed the last time it ran; the report is {}", lastReport);
    screenNotice_ = fmt::format("The game crashed the last time it ran\nReport: {}", lastReport);
    if (!lastReplay.empty()) {
      notice_ += fmt::format(" and the replay of its level up to the crash is {}", lastReplay);
      screenNotice_ += fmt::format("\nReplay: {}", lastReplay);
    }
  }
  // Two crashed starts in a row: this one is in safe mode, and the count starts again.
  if (crashed >= 2) {
    safeMode_ = true;
    notice_ += fmt::format(
        "; after {} crashed starts in a row this start is in safe mode (default settings, "
        "lowest graphics, no game pads)",
        crashed);
    // This replaces the shorter notice built above, so the replay's line has to be added again.
    screenNotice_ = fmt::format(
        "The game crashed twice in a row: safe mode, default settings\nReport: {}", lastReport);
    if (!lastReplay.empty()) screenNotice_ += fmt::format("\nReplay: {}", lastReplay);
    // A crash in this safe start then records 1, not 3, so the start after it shows the notice but
    // runs with the normal settings.
    crashed = 0;
  }
  const std::string name = fmt::format("crash-{}-{}", timestamp(), ::getpid());
  reportPath_ = folder_ / (name + ".txt");
  replayPath_ = folder_ / (name + ".replay");
  // Counts this start as crashed in advance; the text reaches the disk only if the handler runs.
  countText_ = fmt::format("{}\n{}\n", crashed + 1, reportPath_.string());
  countTextWithReplay_ = countText_ + replayPath_.string() + "\n";
  header_ =
      fmt::format("Aloft {} crash report\nbuild: {} {}, {}\ncommand line: {}\n", ALOFT_VERSION,
#ifdef NDEBUG
                  "release",
#else
                  "debug",
#endif
                  __DATE__, __TIME__, commandLine);
}

void CrashReport::watch(Log& log) {
  // The sink holds `this`, so the report must neither move nor be destroyed while the log can
  // still call it.
  log.addSink([this](LogLevel level, std::string_view line) {
    auto& slot = lines_[nextLine_ % kLogLines];
    const std::string stamped = stampedLine(level, line);
    // A longer line is cut to 239 bytes, leaving room for the null that writeReport() needs to
    // find its end.
    const std::size_t size = std::min(stamped.size(), kLineBytes - 1);
    std::memcpy(slot.data(), stamped.data(), size);
    slot[size] = '\0';
    ++nextLine_;
  });
}

void CrashReport::setSettings(std::string_view settingsJson) {
  settings_ = settingsJson;
}

void CrashReport::noteInput(World& world) {
  const Input& input = world.input();
  // The order must match InputFrame's fields: time, roll, pitch, yaw, fire.
  input_[nextInput_ % kInputFrames] = {static_cast<float>(world.time().realTime()),
                                       input.axis("Mouse X"), input.axis("Mouse Y"),
                                       input.axis("Horizontal"), input.button("Fire1")};
  ++nextInput_;
}

void CrashReport::notePlayedReplay(const std::string& file) {
  played_ = file.empty() ? ""
                         : fmt::format(
                               "none of its own: the crash came as a replay played ({}); "
                               "it plays to the crash with --replay",
                               file);
}

void CrashReport::arm() {
  std::error_code ec;
  fs::create_directories(folder_, ec);
  // A start that ends without a report (killed, the power lost) is not counted as a crash.
  fs::remove(folder_ / kCountFile, ec);
  countPath_ = (folder_ / kCountFile).string();
  armed = this;
#ifndef __EMSCRIPTEN__  // a page has no signal stacks (nor fatal signals: it never arms)
  // Its own stack, so a stack overflow can still be reported.
  static char stack[64 << 10];
  stack_t alternate{};
  alternate.ss_sp = stack;
  alternate.ss_size = sizeof stack;
  sigaltstack(&alternate, nullptr);
#endif
  struct sigaction action {};
  action.sa_handler = onFatalSignal;
  // SA_ONSTACK runs the handler on the stack set above. SA_RESETHAND restores the default action
  // on entry, so the same fault inside the handler ends the process instead of looping.
  action.sa_flags = SA_ONSTACK | SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
    sigaction(signal, &action, nullptr);
}

void CrashReport::endedInOrder() {
  // Cleared before the file goes, so a signal during the removal cannot write a new count.
  armed = nullptr;
  std::error_code ec;
  fs::remove(folder_ / kCountFile, ec);
}

bool CrashReport::writeReplay() const {
  if (!replay_ || !replay_->isOpen()) return false;
  const int fd = ::open(replayPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // A failed flush counts as not written, and the partial file is removed, so neither the report
  // nor the next start names it.
  const bool written = replay_->writeSoFar(fd) && ::fsync(fd) == 0;
  ::close(fd);
  if (!written) ::unlink(replayPath_.c_str());
  return written;
}

void CrashReport::putReplayLine(int fd, bool replayWritten) const {
  put(fd, "replay: ");
  if (replayWritten) {
    put(fd, replayPath_.c_str());
    put(fd, " (the level's run up to the crash: aloft --replay ");
    put(fd, replayPath_.c_str());
    put(fd, " plays it to the crashing frame)\n");
  } else if (!played_.empty()) {
    put(fd, played_.data(), played_.size());
    put(fd, "\n");
  } else if (replay_ && replay_->isOpen()) {
    put(fd, "none: the level's run could not be copied out\n");
  } else {
    put(fd,
        "none: the crash came outside a level's flight (in the menus, or once the level had "
        "ended), where nothing is recorded\n");
  }
}

void CrashReport::writeReport(int signal) const {
  // Comes first because both the replay line and the choice of count text depend on its result.
  const bool replayWritten = writeReplay();
  const int fd = ::open(reportPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  // With no report file the count is not written either, so the next start never points to a
  // report that was not made.
  if (fd < 0) return;
  put(fd, header_.data(), header_.size());
  put(fd, "signal: ");
  put(fd, signalName(signal));
  put(fd, "\n");
  putReplayLine(fd, replayWritten);
  put(fd, "\nlast log lines:\n");
  const std::size_t count = std::min(nextLine_, kLogLines);
  // Oldest first: after 250 lines `i` runs from 50 to 249, after 30 lines from 0 to 29.
  for (std::size_t i = nextLine_ - count; i < nextLine_; ++i) {
    put(fd, lines_[i % kLogLines].data());
    put(fd, "\n");
  }
  put(fd, "\nsettings:\n");
  put(fd, settings_.data(), settings_.size());
  put(fd, "\n\nlast input (real time, roll, pitch, yaw, fire):\n");
  const std::size_t frames = std::min(nextInput_, kInputFrames);
  for (std::size_t i = nextInput_ - frames; i < nextInput_; ++i) {
    const InputFrame& f = input_[i % kInputFrames];
    putMilli(fd, f.time);
    for (float axis : {f.roll, f.pitch, f.yaw}) {
      put(fd, " ");
      putMilli(fd, axis);
    }
    put(fd, f.fire ? " 1\n" : " 0\n");
  }
  ::fsync(fd);
  ::close(fd);
  // This start crashed: the next one is told.
  const int counter = ::open(countPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (counter >= 0) {
    const std::string& count = replayWritten ? countTextWithReplay_ : countText_;
    put(counter, count.data(), count.size());
    ::close(counter);
  }
}

}  // namespace aloft
