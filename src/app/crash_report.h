#pragma once
// When the game crashes (a fatal signal, or a failed check that aborts), it writes a report into
// the data folder: version, build, command line, the last 200 log lines, the player's settings and
// the last seconds of input. Everything but the signal is made ready beforehand, and the handler
// only copies it out with plain writes, so a crash in any state still gives a whole report. The
// handler never touches the progress store, whose files outlive any crash by design.
//
// The folder's file "crashes" counts the crashed starts in a row (an orderly end sets it to 0). The
// next start says that the game crashed and where the report and its replay are; after two crashed
// starts in a row, one start runs in safe mode (default settings, lowest graphics, no game pads)
// and says so.

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace aloft {

class Log;
class ReplayWriter;
class World;

class CrashReport {
 public:
  static constexpr std::size_t kLogLines = 200;
  static constexpr std::size_t kLineBytes = 240;
  static constexpr std::size_t kInputFrames = 300;  // about five seconds

  // Reads what the last start left in `dataFolder` and decides whether this start is in safe mode.
  CrashReport(std::filesystem::path dataFolder, std::string commandLine);

  // What the log says about the last starts (empty when they ended in order).
  const std::string& notice() const { return notice_; }
  // The same in two short lines for the screen.
  const std::string& screenNotice() const { return screenNotice_; }
  bool safeMode() const { return safeMode_; }

  // Keeps the log's lines for a report, and the settings as they are now.
  void watch(Log& log);
  void setSettings(std::string_view settingsJson);
  // Notes the frame's input (the program calls this once a frame).
  void noteInput(World& world);
  // The recording a crash copies out as the report's replay, while it is being written.
  void carryReplayOf(const ReplayWriter& writer) { replay_ = &writer; }
  // The replay being played (--replay, a WATCH button), "" for none: with no recording of its
  // own, the report names it instead.
  void notePlayedReplay(const std::string& file);
  // Installs the handlers of the fatal signals.
  void arm();
  // The run ended in order: the next start is not told of a crash.
  void endedInOrder();

  // The report the handler writes: `signal` 0 for a test of the report's text.
  std::filesystem::path reportPath() const { return reportPath_; }
  std::filesystem::path replayPath() const { return replayPath_; }
  void writeReport(int signal) const;

 private:
  // The recording so far into the replay file; false when there is none.
  bool writeReplay() const;
  void putReplayLine(int fd, bool replayWritten) const;

  std::filesystem::path folder_;
  std::filesystem::path reportPath_;
  std::filesystem::path replayPath_;
  std::string countText_;  // what the handler writes into "crashes"
  std::string countTextWithReplay_;
  std::string countPath_;
  std::string header_;  // version, build, command line
  std::string settings_;
  std::string notice_;
  std::string screenNotice_;
  bool safeMode_ = false;
  const ReplayWriter* replay_ = nullptr;
  std::string played_;  // what the report says of the replay being played
  std::array<std::array<char, kLineBytes>, kLogLines> lines_{};
  std::size_t nextLine_ = 0;
  struct InputFrame {
    float time, roll, pitch, yaw;
    bool fire;
  };
  std::array<InputFrame, kInputFrames> input_{};
  std::size_t nextInput_ = 0;
};

}  // namespace aloft
