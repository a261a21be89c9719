#pragma once
// The line the runtime shows over every scene while progress is not being kept, or once at the
// start of a run that follows a crash. The progress store
// only says whether it keeps what the game writes (and why not); this turns a change of that into a
// short notice that the front-end draws over everything and --dump-ui lists. Each cause is shown
// once, when it has lasted half a second (a failure the next flush mends at once would only flash
// by), for a few seconds of real time, and goes at once when the store keeps progress again (a
// flush that worked after a full disk). The notice takes no input: it never covers a button's
// press.

#include <string>
#include <string_view>

#include "platform/core/service.h"
#include "platform/store/store.h"

namespace aloft {

// What the player reads for each cause, two short lines each (they fit a phone held sideways at a
// readable size). The game words its own, in the type registry's content, when it registers its
// types; these plain ones are for a world that has none.
struct ProgressNoticeTexts {
  std::string readOnly =
      "Saved progress loaded, but new progress can't be saved\n"
      "(the data folder is read-only)";
  std::string inUse =
      "Another copy is using the saved progress\n"
      "Progress made here won't be saved";
  std::string notKept =
      "Progress can't be saved\n"
      "Progress made this session will be lost";
  std::string failing =
      "Progress can't be saved right now\n"
      "Progress made this session may be lost";

  // The text for `keeping`; empty while progress is kept.
  std::string_view of(ProgressKeeping keeping) const;
};

class ProgressNotice : public Service {
 public:
  static constexpr double kSettleSeconds = 0.5;  // real seconds a cause lasts before it shows
  static constexpr double kShownSeconds = 6.0;   // real seconds

  static constexpr double kAnnouncedSeconds = 10.0;  // real seconds, from the first frame

  // What to show now; empty when nothing is shown.
  const std::string& text() const { return shown_text_; }
  // Shows `text` once, from the end of the first frame for kAnnouncedSeconds (that the game
  // crashed the last time it ran); a notice about progress not being kept goes before it.
  void announce(std::string text) { announcement_ = std::move(text); }
  void endOfFrame(World& world) override;

 private:
  ProgressKeeping cause_ = ProgressKeeping::Kept;
  double since_ = 0.0;  // when the cause began
  bool shown_ = false;  // the cause's notice came up
  std::string text_;
  double hideAt_ = 0.0;
  std::string announcement_;
  double announcedUntil_ = -1.0;  // not begun
  std::string shown_text_;
};

}  // namespace aloft
