/*
 * Reads and writes replays as text: three header lines, then one record a line named by its first
 * letter, then the end mark "e". Reader turns the text into a Replay and stops at the first fault.
 * ReplayWriter goes the other way through a memory buffer that spills into the file; its record
 * methods do nothing unless open() succeeded, and close() adds the end mark. While it records, it
 * publishes how far the text is complete, so that writeSoFar() can produce a readable copy from a
 * crashing process.
 */
#include "app/replay_file.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace aloft {

namespace {

using nlohmann::json;

// Starting from an object rather than a null value makes an empty store come out as {}, which
// storeFromJson() accepts.
json storeJson(const StoreEntries& entries) {
  json out = json::object();
  for (const auto& [key, value] : entries) {
    if (const auto* i = std::get_if<std::int32_t>(&value))
      out[key] = *i;
    else
      out[key] = std::get<std::string>(value);
  }
  return out;
}

// "" or what is wrong.
std::string storeFromJson(const json& in, StoreEntries& entries) {
  if (!in.is_object()) return "the store is not an object";
  entries.clear();
  for (const auto& [key, value] : in.items()) {
    if (value.is_number_integer()) {
      // Read wide and checked before narrowing: 3000000000 is refused rather than turned into a
      // negative number.
      const long long v = value.get<long long>();
      if (v < INT32_MIN || v > INT32_MAX) return fmt::format("\"{}\" is out of range", key);
      entries.emplace(key, static_cast<std::int32_t>(v));
    } else if (value.is_string()) {
      entries.emplace(key, value.get<std::string>());
    } else {
      // A number such as 1.0 ends here too, because the JSON library keeps it as floating point.
      return fmt::format("\"{}\" is neither a whole number nor a text", key);
    }
  }
  return "";
}

// Reads the records line by line, keeping the line number for every message.
class Reader {
 public:
  Reader(const std::string& text, const std::string& file) : in_(text), file_(file) {}

  // Acts gather in `acts` until an "f" record, which hands them to the first of its frames; the
  // length from the last "d" record stays in force until another one. So "d 0.5", "p /x", "f 3"
  // makes three frames of half a second, with the press on the first.
  ReplayRead read() {
    ReplayRead result;
    Replay replay;
    if (std::string e = header(replay); !e.empty()) return fail(e);
    std::vector<ReplayAct> acts;
    std::optional<double> seconds;
    bool ended = false;
    std::string line;
    while (next(line)) {
      // Tested before the empty line, so even a blank line after the end mark is a fault.
      if (ended) return fail("there is more after the end mark");
      if (line.empty()) return fail("an empty line");
      const char kind = line[0];
      // A record is one letter followed by a space or nothing. Without this test a line such as
      // "frames" would be taken for an "f" record.
      if (line.size() > 1 && line[1] != ' ')
        return fail(fmt::format("unknown record \"{}\"", line));
      const std::string rest = line.size() > 2 ? line.substr(2) : "";
      std::string e;
      switch (kind) {
        case 'd': {
          double s = 0;
          // Written as !(s >= 0.0) because strtod also accepts "nan", for which each comparison is
          // false; s < 0.0 would let it through.
          if (!number(rest, s) || !(s >= 0.0) || s > 10.0)
            e = fmt::format("expected the frame's seconds (0 to 10), not \"{}\"", rest);
          else
            seconds = s;
          break;
        }
        case 'a':
        case 'b':
        case 'k':
          e = valueAct(kind, rest, acts);
          break;
        case 'p':
          if (rest.empty() || rest[0] != '/')
            e = "expected the path of the pressed button";
          else
            acts.push_back({ReplayAct::Kind::Press, rest, 0.0f});
          break;
        case 'c':
          acts.push_back({ReplayAct::Kind::AdvertClosed, "", 0.0f});
          break;
        case 'f': {
          long long n = 0;
          // The upper bound keeps a single short line from asking for more than 100 million frames
          // in memory.
          if (!whole(rest, n) || n < 1 || n > 100000000)
            e = fmt::format("expected a count of frames, not \"{}\"", rest);
          else if (!seconds)
            e = "frames before their length (a \"d\" record)";
          else
            for (long long i = 0; i < n; ++i) {
              replay.frames.push_back({*seconds, {}});
              if (i == 0) replay.frames.back().acts = std::move(acts);
            }
          // A moved-from vector has no promised content, so it is emptied explicitly before the
          // next frame's acts gather.
          acts.clear();
          break;
        }
        case 't': {
          double scale = 0;
          if (!number(rest, scale) || !(scale >= 0.0) || scale > 100.0)
            e = fmt::format("expected a time scale, not \"{}\"", rest);
          else if (e = afterAFrame(replay); e.empty())
            replay.timeScales.push_back({replay.frames.size() - 1, scale});
          break;
        }
        case 'n':
          if (rest.empty())
            e = "expected a scene name";
          else if (e = afterAFrame(replay); e.empty())
            replay.scenes.push_back({replay.frames.size() - 1, rest});
          break;
        case 's':
          e = store(rest, replay);
          break;
        case 'h':
          e = check(rest, replay);
          break;
        case 'e':
          // Acts are played with the frame that follows them, so acts with no such frame could
          // never take effect.
          if (!acts.empty()) e = "acts after the last frame";
          ended = true;
          break;
        default:
          e = fmt::format("unknown record \"{}\"", line);
          break;
      }
      if (!e.empty()) return fail(e);
    }
    // A recording that was not closed in order lacks the mark, and this is how it is told from a
    // complete one.
    if (!ended)
      return fail("the replay ends without its end mark: the file was cut short", lines_ + 1);
    result.replay = std::move(replay);
    return result;
  }

 private:
  bool next(std::string& line) {
    if (!std::getline(in_, line)) return false;
    ++lines_;
    return true;
  }

  // The file ends where a line was due: the fault is on the line that is not there.
  std::string missing(const char* what) {
    missingLine_ = lines_ + 1;
    return what;
  }

  // The line named is the one passed in, else the one noted by missing(), else the last one read.
  // Lines count from 1, so 0 can stand for "not given".
  ReplayRead fail(const std::string& what, int line = 0) const {
    ReplayRead r;
    r.error = fmt::format("{}:{}: {}", file_,
                          line           ? line
                          : missingLine_ ? missingLine_
                                         : lines_,
                          what);
    return r;
  }

  std::string header(Replay& replay) {
    std::string line;
    if (!next(line)) return missing("an empty file, not a replay");
    int format = 0;
    // rfind() with position 0 tests only the start of the line. The prefix is 13 characters long,
    // so the format number starts at index 13.
    if (line.rfind("aloft-replay ", 0) != 0 || !wholeInt(line.substr(13), format))
      return "not a replay: it does not start with \"aloft-replay\"";
    // Checked before the rest is read, so a replay of another format is reported as that and not
    // as some malformed line.
    if (format != kReplayFormat)
      return fmt::format("a replay of format {}; this build reads format {}", format,
                         kReplayFormat);
    if (!next(line)) return missing("expected the version of the build that recorded it");
    if (line.rfind("version ", 0) != 0 || line.size() <= 8)
      return "expected the version of the build that recorded it";
    replay.version = line.substr(8);
    if (!next(line)) return missing("expected the start state");
    if (line.rfind("start ", 0) != 0) return "expected the start state";
    return startFromJson(line.substr(6), replay.start);
  }

  static bool number(const std::string& text, double& out) {
    // strtod reads every spelling printf writes; the whole text must be the number.
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use: for "1.5x" `end` points at the x, short
    // of the text's end, and the text is refused.
    return end == text.c_str() + text.size();
  }
  static bool whole(const std::string& text, long long& out) {
    // from_chars reports both an empty text and a value too large for the type through `ec`, and
    // it accepts no leading space or plus sign.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
  }
  static bool wholeInt(const std::string& text, int& out) {
    long long v = 0;
    if (!whole(text, v) || v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int>(v);
    return true;
  }
  static bool hex(const std::string& text, std::uint64_t& out) {
    // The digits carry no 0x prefix, as check() in ReplayWriter prints them.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out, 16);
    return ec == std::errc() && end == text.data() + text.size();
  }

  // "a VALUE NAME", "b 0|1 NAME", "k KIND".
  static std::string valueAct(char kind, const std::string& rest, std::vector<ReplayAct>& acts) {
    // Only the first space divides, so a name may contain spaces: "0.5 X Y" gives the value 0.5
    // and the name "X Y". With no space at all the name is empty, which axis and button records
    // refuse.
    const std::size_t space = rest.find(' ');
    const std::string value = rest.substr(0, space);
    const std::string name = space == std::string::npos ? "" : rest.substr(space + 1);
    double v = 0;
    if (kind == 'a') {
      if (!number(value, v) || !(v >= -1.0 && v <= 1.0) || name.empty())
        return "expected an axis value (-1 to 1) and the axis name";
      acts.push_back({ReplayAct::Kind::Axis, name, static_cast<float>(v)});
    } else if (kind == 'b') {
      if ((value != "0" && value != "1") || name.empty())
        return "expected 1 or 0 and the button name";
      acts.push_back({ReplayAct::Kind::Button, name, value == "1" ? 1.0f : 0.0f});
    } else {
      int k = 0;
      if (!wholeInt(rest, k) || k < 0 || k > 16) return "expected the kind of advert clicked";
      acts.push_back({ReplayAct::Kind::AdvertClicked, "", static_cast<float>(k)});
    }
    return "";
  }

  static std::string afterAFrame(const Replay& replay) {
    return replay.frames.empty() ? "a record of the state before any frame" : "";
  }

  std::string store(const std::string& rest, Replay& replay) const {
    if (std::string e = afterAFrame(replay); !e.empty()) return e;
    // With exceptions turned off, a text that does not parse comes back as a discarded value,
    // tested on the next line.
    const json parsed = json::parse(rest, nullptr, false);
    if (parsed.is_discarded()) return "the store is not JSON";
    ReplayStore s{replay.frames.size() - 1, {}};
    if (std::string e = storeFromJson(parsed, s.entries); !e.empty()) return e;
    replay.stores.push_back(std::move(s));
    return "";
  }

  // "h STEP BODIES HASH BODIESHASH STOREHASH"
  std::string check(const std::string& rest, Replay& replay) const {
    if (std::string e = afterAFrame(replay); !e.empty()) return e;
    std::istringstream fields(rest);
    std::string step, bodies, hash, bodiesHash, storeHash, extra;
    fields >> step >> bodies >> hash >> bodiesHash >> storeHash;
    ReplayCheck c;
    c.frame = replay.frames.size() - 1;
    long long b = 0;
    // A missing field leaves its string empty, which whole() and hex() refuse; the last condition
    // refuses a sixth field.
    if (!whole(step, c.step) || !whole(bodies, b) || b < 0 || !hex(hash, c.hash) ||
        !hex(bodiesHash, c.bodiesHash) || !hex(storeHash, c.storeHash) || (fields >> extra))
      return "expected a check: step, bodies and three hashes";
    // Steps must strictly increase; a second check of the same step is refused as well.
    if (!replay.checks.empty() && c.step <= replay.checks.back().step)
      return fmt::format("the check of step {} comes after the one of step {}", c.step,
                         replay.checks.back().step);
    c.bodies = static_cast<int>(b);
    replay.checks.push_back(c);
    return "";
  }

  std::istringstream in_;
  std::string file_;
  int lines_ = 0;
  int missingLine_ = 0;
};

}  // namespace

double Replay::seconds() const {
  double total = 0.0;
  for (const ReplayFrame& f : frames)
    total += f.seconds;
  return total;
}

// dump() without an indent puts everything on one line and escapes line breaks inside texts, which
// the line by line reader depends on.
std::string storeAsJson(const StoreEntries& entries) {
  return storeJson(entries).dump();
}

std::string startAsJson(const ReplayStart& start) {
  json out = {{"scene", start.scene},
              {"level", start.level},
              {"seed", start.seed},
              {"utcNow", start.utcNow},
              {"network", start.networkUp ? "up" : "down"},
              {"ads", start.ads},
              {"adverts", start.personWatchesAdverts ? "person" : "no one"},
              {"hashEvery", start.hashEvery},
              {"autopilot", start.autopilot},
              {"clock", {{"game", start.gameClock}, {"real", start.realClock}}},
              {"timeScale", start.timeScale},
              {"store", storeJson(start.store)}};
  // These three keys are written only when they say something; startFromJson() fills in a default
  // for each when it is absent.
  if (start.appOpenShown) out["appOpen"] = "shown";
  if (!start.held.empty()) out["held"] = start.held;
  if (start.lesson > 0) out["lesson"] = start.lesson;
  return out.dump();
}

std::string startFromJson(const std::string& text, ReplayStart& start) {
  json in;
  try {
    in = json::parse(text);
  } catch (const json::parse_error& e) {
    // The byte counts from the start of the line's JSON, after "start ".
    return fmt::format("column {}: the start state is not JSON", e.byte + 6);
  }
  // Keys read with at() are required and throw when absent; those read with value() have a
  // default. A value of the wrong type throws as well, and the handler below turns it all into a
  // message.
  try {
    start.scene = in.at("scene").get<std::string>();
    start.level = in.value("level", std::string());
    start.lesson = in.value("lesson", 0);
    start.seed = in.at("seed").get<std::uint64_t>();
    start.utcNow = in.at("utcNow").get<std::string>();
    // Any text other than "up" counts as down, just as any "adverts" text other than "person"
    // counts as no one.
    start.networkUp = in.at("network").get<std::string>() == "up";
    start.ads = in.at("ads").get<std::string>();
    start.personWatchesAdverts = in.at("adverts").get<std::string>() == "person";
    start.hashEvery = in.at("hashEvery").get<int>();
    start.autopilot = in.value("autopilot", false);
    start.appOpenShown = in.value("appOpen", std::string()) == "shown";
    // Recordings made before the clocks were kept started at 0 and at normal speed.
    if (const auto clock = in.find("clock"); clock != in.end()) {
      start.gameClock = clock->at("game").get<double>();
      start.realClock = clock->at("real").get<double>();
    }
    start.timeScale = in.value("timeScale", 1.0);
    start.held = in.value("held", std::vector<std::string>());
    if (std::string e = storeFromJson(in.at("store"), start.store); !e.empty())
      return "the start store: " + e;
  } catch (const json::exception& e) {
    return std::string("the start state is incomplete: ") + e.what();
  }
  if (start.scene.empty()) return "the start state names no scene";
  if (start.hashEvery < 1) return "the start state's hashEvery must be 1 or more";
  if (!(start.gameClock >= 0.0) || !(start.realClock >= 0.0))
    return "the start state's clocks must be 0 or more";
  if (!(start.timeScale >= 0.0) || start.timeScale > 100.0)
    return "the start state's timeScale must be 0 to 100";
  return "";
}

ReplayRead parseReplay(const std::string& text, const std::string& fileName) {
  return Reader(text, fileName).read();
}

ReplayRead readReplay(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    ReplayRead r;
    r.error = file.string() + ": cannot be read";
    return r;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return parseReplay(text.str(), file.string());
}

namespace {

// Layout of published_: the low 40 bits hold a byte count and the 24 bits above them a frame
// count, up to 16777215.
constexpr std::uint64_t kByteBits = 40;
constexpr std::uint64_t kByteMask = (std::uint64_t{1} << kByteBits) - 1;

// Plain writes, as a signal handler may make them; false when the file takes no more.
bool writeAll(int fd, const char* text, std::size_t size) {
  while (size > 0) {
    // write() may take fewer bytes than offered, so the loop goes on with the rest; a call
    // interrupted by a signal is simply repeated.
    const ssize_t n = ::write(fd, text, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// The first `size` bytes of `path` into `fd`, through a buffer on the stack.
bool copyFile(const char* path, std::size_t size, int fd) {
  if (size == 0) return true;
  const int in = ::open(path, O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  char chunk[4096];
  bool whole = true;
  while (size > 0 && whole) {
    const ssize_t n = ::read(in, chunk, size < sizeof chunk ? size : sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    // Reaching the file's end before `size` bytes counts as failure, because the caller was
    // promised that many.
    whole = n > 0 && writeAll(fd, chunk, static_cast<std::size_t>(n));
    if (whole) size -= static_cast<std::size_t>(n);
  }
  ::close(in);
  return whole;
}

// "f 12\n" without the library, which may allocate.
bool writeFrames(int fd, long long frames) {
  char text[32];
  // Filled from the back, since the digits come out last first: 12 stores the line break, 2, 1,
  // the space and f, leaving `at` at 27 and 5 bytes to write. The do loop gives 0 its one digit.
  int at = sizeof text;
  text[--at] = '\n';
  do {
    text[--at] = static_cast<char>('0' + frames % 10);
    frames /= 10;
  } while (frames > 0);
  text[--at] = ' ';
  text[--at] = 'f';
  return writeAll(fd, text + at, sizeof text - static_cast<std::size_t>(at));
}

}  // namespace

// open_ turns false before the buffer is flushed and the descriptor closed, so a writeSoFar() that
// starts later refuses.
ReplayWriter::~ReplayWriter() {
  if (fd_ < 0) return;
  // Not closed in order: the file keeps what was written, without its end mark.
  open_.store(false, std::memory_order_release);
  flushBuffer();
  ::close(fd_);
}

std::string ReplayWriter::open(const std::filesystem::path& file, const std::string& version,
                               const ReplayStart& start) {
  // A recording still under way is finished with its end mark before the new one takes over the
  // members.
  if (fd_ >= 0) close();
  fd_ = ::open(file.string().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  // fd_ is now negative, which makes the record methods and close() return at once.
  if (fd_ < 0) return file.string() + " cannot be written";
  if (!buffer_) buffer_ = std::make_unique<char[]>(kBufferBytes);
  path_ = file.string();
  used_ = 0;
  written_ = 0;
  onDisk_.store(0, std::memory_order_release);
  // Forgetting the last length makes the first frame write a "d" record, which the reader requires
  // before any "f".
  seconds_.reset();
  pendingFrames_ = 0;
  append(fmt::format("aloft-replay {}\nversion {}\nstart {}\n", kReplayFormat, version,
                     startAsJson(start)));
  publish(0);
  // Set last, with release order: whoever sees it true also sees the path, the buffer and the
  // published header.
  open_.store(true, std::memory_order_release);
  return "";
}

void ReplayWriter::flushBuffer() {
  if (used_ == 0) return;
  writeAll(fd_, buffer_.get(), used_);
  // From this one store on, the bytes are read from the file and the buffer starts anew.
  onDisk_.store(written_, std::memory_order_release);
  used_ = 0;
}

// Keeps written_ equal to onDisk_ plus used_ between calls, which is how writeSoFar() finds where
// the buffer's bytes belong. With 100 bytes in the file and 50 in the buffer, written_ is 150.
void ReplayWriter::append(std::string_view text) {
  if (used_ + text.size() > kBufferBytes) flushBuffer();
  if (text.size() > kBufferBytes) {
    // A record larger than the buffer (a big store) goes straight to the file.
    writeAll(fd_, text.data(), text.size());
    written_ += text.size();
    onDisk_.store(written_, std::memory_order_release);
    return;
  }
  std::memcpy(buffer_.get() + used_, text.data(), text.size());
  used_ += text.size();
  written_ += text.size();
}

void ReplayWriter::appendNumber(const char* format, double value) {
  char text[40];
  const int size = std::snprintf(text, sizeof text, format, value);
  // snprintf returns a negative number on failure and the uncut length when the text did not fit;
  // 39 is the most that `text` holds besides its terminator.
  append(std::string_view(text, static_cast<std::size_t>(std::clamp(size, 0, 39))));
}

void ReplayWriter::publish(long long frames) {
  // One atomic value carries both counts, so a reader cannot pair the bytes of one moment with the
  // frames of another. 200 bytes and 3 frames mean: copy the first 200 bytes, then add "f 3".
  published_.store(static_cast<std::uint64_t>(frames) << kByteBits | written_,
                   std::memory_order_release);
}

// Puts the counted frames into the text but does not publish. Until the caller does, a copy still
// uses the old byte count and adds those frames itself, so none is lost or doubled.
void ReplayWriter::flushFrames() {
  if (pendingFrames_ == 0) return;
  appendNumber("f %.0f\n", static_cast<double>(pendingFrames_));
  pendingFrames_ = 0;
}

void ReplayWriter::write(ReplayAct::Kind kind, std::string_view name, float value) {
  if (fd_ < 0) return;
  // The acts belong to the next frame: they are published with it.
  flushFrames();
  switch (kind) {
    case ReplayAct::Kind::Axis:
      // Nine significant digits bring a float back exactly; the doubles elsewhere use 17 for the
      // same reason.
      appendNumber("a %.9g ", static_cast<double>(value));
      break;
    case ReplayAct::Kind::Button:
      append(value != 0.0f ? "b 1 " : "b 0 ");
      break;
    case ReplayAct::Kind::Press:
      append("p ");
      break;
    case ReplayAct::Kind::AdvertClosed:
      append("c\n");
      return;
    case ReplayAct::Kind::AdvertClicked:
      appendNumber("k %.0f\n", static_cast<double>(static_cast<int>(value)));
      return;
  }
  append(name);
  append("\n");
}

// Equal frames in a row are only counted: three of half a second become one "d 0.5" and, once
// another record or close() comes, one "f 3". The lengths are compared exactly, so the slightest
// difference starts a new "d".
void ReplayWriter::frame(double seconds) {
  if (fd_ < 0) return;
  if (seconds_ != seconds) {
    // Pending frames and their acts stand; the new length is for this frame on.
    flushFrames();
    appendNumber("d %.17g\n", seconds);
    seconds_ = seconds;
  }
  ++pendingFrames_;
  // This also makes the acts written since the last frame part of what a copy contains.
  publish(pendingFrames_);
}

void ReplayWriter::timeScale(double scale) {
  if (fd_ < 0) return;
  // The counted frames must be in the text first, because the reader ties this record to the last
  // frame before it.
  flushFrames();
  appendNumber("t %.17g\n", scale);
  // The frames are now part of the bytes, so the count beside them goes back to 0.
  publish(0);
}

void ReplayWriter::scene(const std::string& name) {
  if (fd_ < 0) return;
  flushFrames();
  append("n ");
  append(name);
  append("\n");
  publish(0);
}

void ReplayWriter::store(const StoreEntries& entries) {
  if (fd_ < 0) return;
  flushFrames();
  append("s ");
  append(storeAsJson(entries));
  append("\n");
  publish(0);
}

void ReplayWriter::check(const ReplayCheck& c) {
  if (fd_ < 0) return;
  flushFrames();
  // The longest possible line is 86 characters: 20 for the step, 11 for the bodies, three hashes
  // of 16, and the letter, spaces and line break.
  char text[96];
  const int size = std::snprintf(text, sizeof text, "h %lld %d %016llx %016llx %016llx\n", c.step,
                                 c.bodies, static_cast<unsigned long long>(c.hash),
                                 static_cast<unsigned long long>(c.bodiesHash),
                                 static_cast<unsigned long long>(c.storeHash));
  append(std::string_view(text, static_cast<std::size_t>(std::clamp(size, 0, 95))));
  publish(0);
}

void ReplayWriter::close() {
  if (fd_ < 0) return;
  // Copies are refused from here on, before the end mark enters the text; otherwise a copy could
  // end up with two.
  open_.store(false, std::memory_order_release);
  flushFrames();
  append("e\n");
  flushBuffer();
  ::close(fd_);
  // Makes a second close() and any later record do nothing.
  fd_ = -1;
}

// Rebuilds the recording in `fd` without allocating: the published bytes from the file, then from
// the buffer, then the frames only counted so far, then the end mark. With 150 bytes published,
// 100 of them in the file, and 3 frames counted, it copies 100 and 50 bytes and adds "f 3" and
// "e".
bool ReplayWriter::writeSoFar(int fd) const {
  // Another thread's crash may meet the run still being written: a copy that the buffer moved
  // under is made again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (!isOpen()) return false;
    const std::size_t onDisk = onDisk_.load(std::memory_order_acquire);
    const std::uint64_t published = published_.load(std::memory_order_acquire);
    const std::size_t bytes = published & kByteMask;
    const long long frames = static_cast<long long>(published >> kByteBits);
    // A retry starts from an empty file, so `fd` must be one that can be rewound and cut.
    if (attempt > 0 && (::lseek(fd, 0, SEEK_SET) != 0 || ::ftruncate(fd, 0) != 0)) return false;
    // The smaller count is needed because a flush in the middle of a record can put bytes into the
    // file that are not yet published.
    if (!copyFile(path_.c_str(), std::min(bytes, onDisk), fd)) return false;
    if (bytes > onDisk && !writeAll(fd, buffer_.get(), bytes - onDisk)) return false;
    // A changed count means the buffer was flushed and refilled meanwhile, so the bytes just
    // copied from it may be later ones.
    if (onDisk_.load(std::memory_order_acquire) != onDisk) continue;
    if (frames > 0 && !writeFrames(fd, frames)) return false;
    return writeAll(fd, "e\n", 2);
  }
  return false;
}

}  // namespace aloft
