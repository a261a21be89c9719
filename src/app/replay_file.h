#pragma once
// A recorded run: where it started, what the player did frame by frame, and what the run looked
// like every so many physics steps, so a replay can tell whether it plays out the same.
//
// The file is text, one record a line, written as the run goes:
//
//   aloft-replay 1                      the format
//   version 0.1.0                       the build that recorded it
//   start {"scene": "1st Mode", ...}    the start state (JSON, one line)
//   d 0.016666666666666666              the real seconds of each following frame
//   a 0.25 Mouse X                      an axis written before the next frame
//   b 1 Fire1                           a button held (1) or let go (0)
//   p /Canvas/PauseButton               a UI button pressed
//   c                                   the full-screen advert closed
//   k 3                                 an advert of this kind clicked
//   f 12                                12 frames run (the acts above come before the first)
//   t 2                                 after that frame the time scale is 2
//   n 2ndMode                           after that frame the scene is "2ndMode"
//   s {"coins": 120, ...}               after that frame the store holds this
//   h 1200 4 9f3c... 0a1b... 77e2...    after that frame: physics step, bodies, and the hashes
//                                       of the whole state, of the bodies and of the store
//   e                                   the end: a file without it was cut short
//
// Reading checks everything and names the file and line of the first fault.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/store.h"

namespace aloft {

inline constexpr int kReplayFormat = 1;

struct ReplayStart {
  std::string scene;                  // the first scene
  std::uint64_t seed = 0;             // the world's random source
  std::string utcNow;                 // the UTC clock at the start
  bool networkUp = true;              // whether the network was reachable
  std::string ads = "fill";           // the test ad network's fill when no one watches
  bool personWatchesAdverts = false;  // a window: adverts wait for a person to close them
  int hashEvery = 60;                 // physics steps between two checks
  StoreEntries store;                 // the progress store as the first scene found it
  std::string level;                  // the level played, when the scene is a mode's ("3"), or ""
  int lesson = 0;  // the flight-school lesson chosen (1 to 20), which no store key holds; 0: none
  bool autopilot = false;  // flown by the bot (for the reader; it plays the same)
  // The recording began in a running session (a kept run), whose app-open advert had come and
  // gone: a replay of it on a new world shows none either.
  bool appOpenShown = false;
  double gameClock = 0.0;  // the world's game clock at the start, seconds
  double realClock = 0.0;  // and its real clock
  double timeScale = 1.0;  // the game speed at the start
  // Buttons already held when the recording began: held in the first frame without being
  // pressed in it, as the recorded run had them.
  std::vector<std::string> held;
};

struct ReplayAct {
  enum class Kind { Axis, Button, Press, AdvertClosed, AdvertClicked };
  Kind kind = Kind::Axis;
  std::string name;    // the axis or button, or the pressed button's path
  float value = 0.0f;  // the axis value, 1 or 0 for a button, the advert's kind
};

struct ReplayFrame {
  double seconds = 0.0;
  std::vector<ReplayAct> acts;  // before the frame, in the order they happened
};

// What the run looked like after one frame.
struct ReplayCheck {
  std::size_t frame = 0;  // index into frames, after which this holds
  long long step = 0;
  int bodies = 0;
  std::uint64_t hash = 0;  // the same as --state-hash prints
  std::uint64_t bodiesHash = 0;
  std::uint64_t storeHash = 0;
};

struct ReplayTimeScale {
  std::size_t frame = 0;
  double scale = 1.0;
};

struct ReplayScene {
  std::size_t frame = 0;
  std::string name;
};

struct ReplayStore {
  std::size_t frame = 0;
  StoreEntries entries;
};

struct Replay {
  std::string version;
  ReplayStart start;
  std::vector<ReplayFrame> frames;
  std::vector<ReplayCheck> checks;
  std::vector<ReplayTimeScale> timeScales;
  std::vector<ReplayScene> scenes;
  std::vector<ReplayStore> stores;

  // Game seconds are not kept; this is the real time the frames stand for.
  double seconds() const;
};

// The start line's JSON, and back ("" or what is wrong with it).
std::string startAsJson(const ReplayStart& start);
std::string startFromJson(const std::string& json, ReplayStart& start);
std::string storeAsJson(const StoreEntries& entries);

struct ReplayRead {
  std::optional<Replay> replay;
  std::string error;  // "FILE:LINE: what", when there is no replay
};
ReplayRead readReplay(const std::filesystem::path& file);
ReplayRead parseReplay(const std::string& text, const std::string& fileName);

// Writes a replay as the run goes, so a run that ends abruptly leaves all but its end mark.
//
// The records gather in a buffer kept from the first open on, and go to the file when it is full
// and at the close, with plain writes. The buffer and the file together always hold the run up to
// its last whole frame, which writeSoFar() copies out for a crash report: it only reads the
// file, the buffer and two counters, so a fatal signal's handler may call it (no allocation, no
// lock, no stdio). Writing a frame's records allocates nothing once the buffer exists.
class ReplayWriter {
 public:
  static constexpr std::size_t kBufferBytes = 32 << 10;

  ReplayWriter() = default;
  ~ReplayWriter();
  ReplayWriter(const ReplayWriter&) = delete;
  ReplayWriter& operator=(const ReplayWriter&) = delete;

  // Returns "" or why the file cannot be written.
  std::string open(const std::filesystem::path& file, const std::string& version,
                   const ReplayStart& start);
  bool isOpen() const { return open_.load(std::memory_order_acquire); }
  void act(const ReplayAct& act) { write(act.kind, act.name, act.value); }
  // The same, with nothing copied (a flight's every frame writes its moving axes).
  void write(ReplayAct::Kind kind, std::string_view name, float value);
  void frame(double seconds);
  void timeScale(double scale);
  void scene(const std::string& name);
  void store(const StoreEntries& entries);
  void check(const ReplayCheck& check);
  // Writes the end mark and closes the file.
  void close();

  // Writes the run so far into `fd` as a whole replay: every frame begun, the last one with the
  // acts that came before it, then the end mark. False when no run is being written or the copy
  // failed. Async-signal-safe.
  bool writeSoFar(int fd) const;

 private:
  // A whole record, or a part of one; what is appended is seen by writeSoFar() once published.
  void append(std::string_view text);
  void appendNumber(const char* format, double value);
  // The run up to here is whole: with `frames` frames counted but not yet written out.
  void publish(long long frames);
  void flushBuffer();
  void flushFrames();

  int fd_ = -1;
  std::string path_;                // read back by writeSoFar()
  std::unique_ptr<char[]> buffer_;  // kBufferBytes, from the first open on
  std::size_t used_ = 0;            // bytes in the buffer; they follow the file's
  std::size_t written_ = 0;         // the run's bytes so far, file and buffer
  // What writeSoFar() reads: the bytes in the file (the buffer holds those that follow), and the
  // bytes and pending frames of the run up to its last whole frame (frames << 40 | bytes).
  std::atomic<std::size_t> onDisk_{0};
  std::atomic<std::uint64_t> published_{0};
  std::atomic<bool> open_{false};
  std::optional<double> seconds_;
  long long pendingFrames_ = 0;
};

}  // namespace aloft
