/*
 * Drives the save-file card over a FileChooser, which holds the folder, the entries, the pick and
 * the name; this class adds the first row's index, a pending overwrite and the last text version
 * read. Open must run first, since without a chooser the picking, paging and accepting methods
 * return at once. refresh redraws the rows and labels from that state after a change. In an
 * export, typed text reaches the chooser through frame, and Accept hands the path to the settings
 * screen, closing the card only when no error comes back.
 */
#include "game/save_chooser.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "game/settings_screen.h"
#include "platform/core/world.h"
#include "platform/input/text_entry.h"
#include "platform/store/save_folder.h"

namespace aloft {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxNameBytes = 255;
constexpr std::size_t kFolderShown = 36;  // characters of the folder line (its end is kept)
constexpr std::size_t kEntryShown = 38;   // characters of an entry's label
constexpr std::size_t kMessageLine = 48;  // characters per line of the message
const glm::vec4 kFolderColour{0.204f, 0.275f, 0.373f, 1.0f};  // #34465f, as the settings' buttons
const glm::vec4 kFileColour{0.153f, 0.290f, 0.455f, 1.0f};    // #274a74
const glm::vec4 kPickedColour{0.184f, 0.498f, 0.878f, 1.0f};  // #2f7fe0, as a lit tab
const glm::vec4 kHintColour{0.847f, 0.894f, 0.941f, 1.0f};    // #d8e4f0, as the row captions
const glm::vec4 kProblemColour{1.0f, 0.690f, 0.627f, 1.0f};   // #ffb0a0

void show(const Ref<Text>& text, const std::string& value) {
  if (Text* t = text.get()) t->text = value;
}

// The end of a long folder name, where the folders nearest the player's are.
std::string folderLine(const std::string& folder) {
  // Lengths are in bytes: a 40-byte path becomes "..." and its last 33, 36 in all.
  if (folder.size() <= kFolderShown) return folder;
  return "..." + folder.substr(folder.size() - (kFolderShown - 3));
}

// A long name keeps its start and its end, where the date and the extension are.
std::string entryLabel(const ChooserEntry& entry) {
  const std::string name = entry.folder ? entry.name + "/" : entry.name;
  if (name.size() <= kEntryShown) return name;
  const std::size_t tail = 14;
  // 38 - 14 - 3 leaves 21 leading bytes, so a 50-byte name shows as 21 + 3 + 14 = 38. A folder's
  // slash is added before the cut and so stays visible.
  return name.substr(0, kEntryShown - tail - 3) + "..." + name.substr(name.size() - tail);
}

std::string hint(ChooserMode mode) {
  return mode == ChooserMode::Save ? "Type a name for the save file, or pick one to write over."
                                   : "Pick the save file to import.";
}

}  // namespace

void SaveChooser::describe(TypeBuilder<SaveChooser>& type) {
  type.field("screen", &SaveChooser::screen);
  type.field("titleText", &SaveChooser::titleText);
  type.field("folderText", &SaveChooser::folderText);
  type.field("pageText", &SaveChooser::pageText);
  type.field("nameField", &SaveChooser::nameField);
  type.field("nameText", &SaveChooser::nameText);
  type.field("messageText", &SaveChooser::messageText);
  type.field("okText", &SaveChooser::okText);
  type.field("rows", &SaveChooser::rows);
  type.operation("Up", &SaveChooser::Up);
  type.operation("Pick", &SaveChooser::Pick);
  type.operation("Turn", &SaveChooser::Turn);
  type.operation("Name", &SaveChooser::Name);
  type.operation("Accept", &SaveChooser::Accept);
  type.operation("Cancel", &SaveChooser::Cancel);
}

void SaveChooser::Open(ChooserMode mode, const fs::path& folder, const std::string& name) {
  // A new FileChooser at each opening drops the folder, pick and name of the last one.
  chooser_.emplace(mode, std::string(kSaveFileExtension));
  first_ = 0;
  confirming_ = false;
  // A folder that went away since (a removed stick) leaves the chooser in the nearest one above.
  fs::path where = folder;
  std::string error = chooser_->open(where);
  // error keeps the first failure even when a parent opens, so the message tells why the card is
  // not in the folder asked for. has_relative_path is false at the root, which ends the climb.
  while (!error.empty() && where.has_relative_path()) {
    where = where.parent_path();
    if (chooser_->open(where).empty()) break;
  }
  if (mode == ChooserMode::Save) {
    chooser_->name = name;
    Name();
  } else if (chooser_->pickNamed(name)) {
    // Integer division finds the page that holds the pick: entry 8 with 6 rows gives 8 / 6 * 6 =
    // 6. With no rows the divisor is 1 and the product 0.
    first_ =
        static_cast<int>(*chooser_->picked() / std::max<std::size_t>(rows.size(), 1) * rows.size());
  }
  object().setActive(true);
  show(titleText, mode == ChooserMode::Save ? "EXPORT PROGRESS" : "IMPORT PROGRESS");
  setActive(nameField, mode == ChooserMode::Save);
  say(error.empty() ? hint(mode) : error, !error.empty());
  refresh();
}

// Shared end of going up and of entering a folder: the list is a different one, so the page
// returns to the start and an overwrite has to be confirmed afresh.
void SaveChooser::went(const std::string& error) {
  first_ = 0;
  confirming_ = false;
  say(error.empty() ? hint(chooser_->mode()) : error, !error.empty());
  refresh();
}

void SaveChooser::Up() {
  if (chooser_) went(chooser_->up());
}

void SaveChooser::Pick(const std::string& row) {
  if (!chooser_) return;
  std::size_t index = 0;
  if (std::from_chars(row.data(), row.data() + row.size(), index).ec != std::errc{}) {
    world().log().warnf("SaveChooser: no row \"{}\"", row);
    return;
  }
  // Row 2 on a page that starts at entry 6 means entry 8.
  index += static_cast<std::size_t>(first_);
  if (index >= chooser_->entries().size()) return;
  if (chooser_->entries()[index].folder) {
    went(chooser_->enter(index));
    return;
  }
  // picked() is an optional, so with nothing picked this is false for any index.
  if (chooser_->picked() == index) {  // the picked file once more: as OK
    Accept();
    return;
  }
  chooser_->pick(index);
  // Restarts text entry from the chooser's name, so further typing edits the picked file's name
  // and not the text typed before.
  if (chooser_->mode() == ChooserMode::Save) Name();
  confirming_ = false;
  say(hint(chooser_->mode()), false);
  refresh();
}

void SaveChooser::Turn(const std::string& direction) {
  if (!chooser_ || rows.empty()) return;
  const int shown = static_cast<int>(rows.size());
  const int count = static_cast<int>(chooser_->entries().size());
  // The last page's first entry: 14 entries in 6 rows give 13 / 6 * 6 = 12. Clamping to it stops
  // paging at both ends. Any word but "previous" pages forward.
  const int last = count == 0 ? 0 : (count - 1) / shown * shown;
  first_ = std::clamp(first_ + (direction == "previous" ? -shown : shown), 0, last);
  refresh();
}

// Typing goes into the name field; a platform with an on-screen keyboard shows it.
void SaveChooser::Name() {
  if (!chooser_ || chooser_->mode() != ChooserMode::Save) return;
  TextEntry& entry = world().service<TextEntry>();
  entry.begin(chooser_->name, kMaxNameBytes);
  // Read after begin, so frame takes only later edits for typing.
  typedVersion_ = entry.version();
  refresh();
}

// Reached by OK, by Enter and by picking the picked file again. Writing over a file takes two
// calls: the first sets confirming_ and returns, the second goes through, unless typing, another
// pick or a change of folder has cleared it in between.
void SaveChooser::Accept() {
  if (!chooser_) return;
  const ChooserAnswer answer = chooser_->answer();
  if (!answer.error.empty()) {
    say(answer.error, true);
    return;
  }
  if (answer.replaces && !confirming_) {
    confirming_ = true;
    say(answer.file.filename().string() + " is there already: REPLACE writes over it.", true);
    refresh();
    return;
  }
  SettingsScreen* settings = screen.get();
  if (!settings) {
    say("There is no settings screen to hand the file to.", true);
    return;
  }
  const std::string error = chooser_->mode() == ChooserMode::Save
                                ? settings->exportTo(answer.file)
                                : settings->importFrom(answer.file);
  if (!error.empty()) {
    // The folder may have changed under the chooser: show it as it is now.
    confirming_ = false;
    // The name is copied out before the reload, because the same index may mean another entry
    // afterwards.
    const std::optional<std::size_t> picked = chooser_->picked();
    const std::string name = picked ? chooser_->entries()[*picked].name : "";
    chooser_->reload();
    if (!name.empty()) chooser_->pickNamed(name);
    say(error, true);
    refresh();
    return;
  }
  close();
}

void SaveChooser::Cancel() {
  close();
}

// SettingsScreen::Show cancels the card even when it was never opened, so nothing here may rely on
// chooser_ being set.
void SaveChooser::close() {
  if (auto* entry = world().findService<TextEntry>()) entry->end();
  object().setActive(false);
}

// Covers the card being hidden other than through close, which would leave text entry running for
// a field out of sight.
void SaveChooser::deactivated() {
  if (auto* entry = world().findService<TextEntry>()) entry->end();
}

void SaveChooser::frame() {
  if (!chooser_ || chooser_->mode() != ChooserMode::Save) return;
  TextEntry* entry = world().findService<TextEntry>();
  if (!entry || !entry->active()) return;
  if (entry->version() != typedVersion_) {
    typedVersion_ = entry->version();
    chooser_->name = entry->text();
    // The confirmation was given for the former name, so it does not carry over to the new one.
    confirming_ = false;
    say(hint(ChooserMode::Save), false);
    refresh();
  }
  // Comes after the text is taken over, so Enter in the same frame as the last key accepts the
  // whole name.
  if (entry->takeSubmit()) Accept();
}

void SaveChooser::say(const std::string& text, bool problem) {
  show(messageText, wrappedLines(text, kMessageLine));
  if (Text* t = messageText.get()) t->color = problem ? kProblemColour : kHintColour;
  // The log gets problems only, and without the line breaks put in for the card.
  if (problem) world().log().writef("Save chooser: {}", text);
}

void SaveChooser::refresh() {
  if (!chooser_) return;
  const std::vector<ChooserEntry>& entries = chooser_->entries();
  show(folderText, folderLine(chooser_->folder().string()));
  for (std::size_t row = 0; row < rows.size(); ++row) {
    SceneObject* object = rows[row].get();
    if (!object) continue;
    const std::size_t index = static_cast<std::size_t>(first_) + row;
    // Rows past the end of the list are hidden, and shown again once a page fills them.
    object->setActive(index < entries.size());
    if (index >= entries.size()) continue;
    const ChooserEntry& entry = entries[index];
    if (auto* image = object->component<Image>())
      image->color = entry.folder                  ? kFolderColour
                     : chooser_->picked() == index ? kPickedColour
                                                   : kFileColour;
    if (SceneObject* label = object->findChild("Label"))
      if (auto* text = label->component<Text>()) text->text = entryLabel(entry);
  }
  const std::size_t shown = rows.size();
  // With first_ at 6, 6 rows and 14 entries this reads "7-12 of 14"; on the last page min cuts 18
  // down to 14. An empty list would read "1-0 of 0", hence its own text.
  if (entries.empty())
    show(pageText, chooser_->mode() == ChooserMode::Open ? "no save files here" : "");
  else
    show(pageText, fmt::format("{}-{} of {}", first_ + 1,
                               std::min(entries.size(), static_cast<std::size_t>(first_) + shown),
                               entries.size()));
  const TextEntry* entry = world().findService<TextEntry>();
  const bool typing = entry && entry->active();
  show(nameText, chooser_->name + (typing ? "_" : ""));
  show(okText, confirming_                             ? "REPLACE"
               : chooser_->mode() == ChooserMode::Save ? "EXPORT"
                                                       : "IMPORT");
}

}  // namespace aloft
