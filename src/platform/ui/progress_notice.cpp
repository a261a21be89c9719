/*
 * Watches how the store keeps progress and picks the one line to show: a warning once the same
 * trouble has lasted kSettleSeconds, otherwise any announcement. A change of cause drops the old
 * warning and restarts the wait.
 */
#include "platform/ui/progress_notice.h"

#include "platform/core/type_registry.h"
#include "platform/core/world.h"

namespace aloft {

std::string_view ProgressNoticeTexts::of(ProgressKeeping keeping) const {
  switch (keeping) {
    case ProgressKeeping::Kept:
      return {};
    case ProgressKeeping::ReadOnly:
      return readOnly;
    case ProgressKeeping::InUse:
      return inUse;
    case ProgressKeeping::NotKept:
      return notKept;
    case ProgressKeeping::Failing:
      return failing;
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
  // `shown_` stays true after the text is cleared, so a lasting cause is shown once. The 1e-9 lets
  // a wait of exactly kSettleSeconds pass despite rounding.
  if (!shown_ && now != ProgressKeeping::Kept && clock - since_ >= kSettleSeconds - 1e-9) {
    shown_ = true;
    text_ = world.types().contentOrBuiltIn<ProgressNoticeTexts>().of(now);
    hideAt_ = clock + kShownSeconds;
  } else if (!text_.empty() && clock >= hideAt_ - 1e-9) {
    text_.clear();
  }
  if (!announcement_.empty()) {
    // Negative means no deadline yet; once set, it runs on even while a warning covers the
    // announcement.
    if (announcedUntil_ < 0.0) announcedUntil_ = clock + kAnnouncedSeconds;
    if (clock >= announcedUntil_ - 1e-9) announcement_.clear();
  }
  shown_text_ = text_.empty() ? announcement_ : text_;
}

}  // namespace aloft
