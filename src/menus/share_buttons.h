#pragma once
// Offers the game to others and opens its store page and privacy page (addresses from the
// game's settings). Where the device has no share sheet the message goes to the clipboard, and
// `copiedNotice` says so for a moment.

#include <string>

#include "platform/core/type_registry.h"

namespace aloft {

class ShareButtons : public Behaviour {
 public:
  static void describe(TypeBuilder<ShareButtons>& type);

  std::string subject = "Share Game With others";
  std::string body;               // empty: the store-page address of the settings
  Ref<SceneObject> copiedNotice;  // optional: "copied to the clipboard"
  float noticeSeconds = 2.5f;     // real seconds the notice stays up

  void initialise() override;
  void shareText();
  void rate();
  void pp();

 private:
  Routine hideNoticeLater();
  RoutineId noticeRoutine_ = 0;
};

}  // namespace aloft
