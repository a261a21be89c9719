/*
 * Passes a subject and body to the device's share function and opens two addresses taken from the
 * settings. An empty body is filled at initialisation, so shareText relies on initialise having
 * run. One routine at a time hides the notice; its id is kept in noticeRoutine_, where 0 means
 * none is waiting.
 */
#include "menus/share.h"

#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/settings/settings.h"

namespace aloft {

void share::describe(TypeBuilder<share>& type) {
  type.field("subject", &share::subject);
  type.field("body", &share::body);
  type.field("copiedNotice", &share::copiedNotice);
  type.field("noticeSeconds", &share::noticeSeconds);
  type.operation("shareText", &share::shareText);
  type.operation("rate", &share::rate);
  type.operation("pp", &share::pp);
}

void share::initialise() {
  if (body.empty()) body = settingsOf(world()).storePageAddress;
}

void share::shareText() {
  if (world().device().share(subject, body) != ShareOutcome::CopiedToClipboard) return;
  if (!copiedNotice) return;
  setActive(copiedNotice, true);
  // A second press restarts the countdown; otherwise the earlier routine would hide the notice too
  // soon.
  if (noticeRoutine_) stopRoutine(noticeRoutine_);
  noticeRoutine_ = startRoutine(hideNoticeLater());
}

Routine share::hideNoticeLater() {
  co_await waitRealSeconds(noticeSeconds);
  setActive(copiedNotice, false);
  noticeRoutine_ = 0;
}

void share::rate() {
  world().device().openAddress(settingsOf(world()).storePageAddress, world().log());
}

void share::pp() {
  world().device().openAddress(settingsOf(world()).privacyPageAddress, world().log());
}

}  // namespace aloft
