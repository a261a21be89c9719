/*
 * Passes sharing and page opening on to the device, and shows a short notice when the message was
 * copied instead. Only the notice has state: noticeRoutine_ holds the running hide timer, or 0
 * when there is none.
 */
#include "menus/share_buttons.h"

#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/settings/settings.h"

namespace aloft {

void ShareButtons::describe(TypeBuilder<ShareButtons>& type) {
  type.field("subject", &ShareButtons::subject);
  type.field("body", &ShareButtons::body);
  type.field("copiedNotice", &ShareButtons::copiedNotice);
  type.field("noticeSeconds", &ShareButtons::noticeSeconds);
  type.operation("shareText", &ShareButtons::shareText);
  type.operation("rate", &ShareButtons::rate);
  type.operation("pp", &ShareButtons::pp);
}

void ShareButtons::initialise() {
  // Text set in the scene wins; the settings fill in only an empty body.
  if (body.empty()) body = settingsOf(world()).storePageAddress;
}

void ShareButtons::shareText() {
  if (world().device().share(subject, body) != ShareOutcome::CopiedToClipboard) return;
  if (!copiedNotice) return;
  setActive(copiedNotice, true);
  // Another share while the notice is up restarts its time; the older timer would otherwise hide
  // it early.
  if (noticeRoutine_) stopRoutine(noticeRoutine_);
  noticeRoutine_ = startRoutine(hideNoticeLater());
}

Routine ShareButtons::hideNoticeLater() {
  co_await waitRealSeconds(noticeSeconds);
  setActive(copiedNotice, false);
  // Marks the timer as finished, so the next share does not try to stop it.
  noticeRoutine_ = 0;
}

void ShareButtons::rate() {
  world().device().openAddress(settingsOf(world()).storePageAddress, world().log());
}

void ShareButtons::pp() {
  world().device().openAddress(settingsOf(world()).privacyPageAddress, world().log());
}

}  // namespace aloft
