#include "platform/ui/progress_notice.h"

#include "platform/core/world.h"

namespace aloft {

std::string_view ProgressNotice::textFor(ProgressKeeping keeping) {
  // Two short lines each, so they fit a phone held sideways at a readable size.
  switch (keeping) {
    case ProgressKeeping::Kept:
      return {};
    case ProgressKeeping::ReadOnly:
      return "Saved progress loaded, but new progress can't be saved\n"
             "(the data folder is read-only)";
    case ProgressKeeping::InUse:
      return "Another copy of the game is using your saved progress\n"
             "Coins and levels won here won't be saved";
    case ProgressKeeping::NotKept:
      return "Progress can't be saved\n"
             "Your coins and levels this session will be lost";
    case ProgressKeeping::Failing:
      return "Progress can't be saved right now\n"
             "Your coins and levels this session may be lost";
  }
  return {};
}

void ProgressNotice::endOfFrame(World& world) {
  // Looked up, not created: a world without a store keeps nothing to warn about, and creating a
  // service here would change the list being walked.
  const Store* store = world.findService<Store>();
  const ProgressKeeping now = store ? store->keeping() : ProgressKeeping::Kept;
  const double clock = world.time().realTime();
  if (now != cause_) {
    cause_ = now;
    since_ = clock;
    shown_ = false;
    text_.clear();
  }
  if (!shown_ && now != ProgressKeeping::Kept && clock - since_ >= kSettleSeconds - 1e-9) {
    shown_ = true;
    text_ = textFor(now);
    hideAt_ = clock + kShownSeconds;
  } else if (!text_.empty() && clock >= hideAt_ - 1e-9) {
    text_.clear();
  }
  if (!announcement_.empty()) {
    if (announcedUntil_ < 0.0) announcedUntil_ = clock + kAnnouncedSeconds;
    if (clock >= announcedUntil_ - 1e-9) announcement_.clear();
  }
  shown_text_ = text_.empty() ? announcement_ : text_;
}

}  // namespace aloft
