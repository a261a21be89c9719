#pragma once
// The file chooser of the settings screen's Export and Import, a card over the settings in the
// game's own look: the folder it shows beside an Up button, six entries at a time (folders, then
// save files) with buttons to page through them, the file name for an export, a line saying what
// went wrong, and OK and Cancel. Mouse, touch and the menu keys all work it: a click or tap on a
// folder goes into it; on a file picks it (an export takes its name), and on the picked file again
// is OK. While an export's chooser is open the keys type its name (Backspace takes a character
// away, Enter is OK), the arrows and Tab still move the focus, and Esc cancels.
//
// `Open` starts it (SettingsScreen does, in the save folder, with a dated name for an export).
// OK hands the file to the settings screen, which exports or imports and says so in its notice;
// a problem keeps the chooser open with the reason on its message line, so a failed import
// changes nothing and the player may pick again. An export over an existing file asks first
// (OK becomes REPLACE). Its buttons call `Up`, `Pick` ("0".."5", the entry's row), `Turn`
// ("next", "previous"), `Name` (the name field: typing goes there), `Accept` and `Cancel`.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/type_registry.h"
#include "platform/store/file_chooser.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace aloft {

class SettingsScreen;

class SaveChooser : public Behaviour {
 public:
  static void describe(TypeBuilder<SaveChooser>& type);

  Ref<SettingsScreen> screen;
  Ref<Text> titleText;   // "EXPORT PROGRESS" / "IMPORT PROGRESS"
  Ref<Text> folderText;  // the folder shown, its end when it is long
  Ref<Text> pageText;    // "7-12 of 14"
  Ref<SceneObject> nameField;
  Ref<Text> nameText;     // the typed name, with a caret while typing
  Ref<Text> messageText;  // what went wrong, or what to do
  Ref<Text> okText;       // "EXPORT" / "IMPORT" / "REPLACE"
  // The entries' buttons, top to bottom; each has an Image and a "Label" Text.
  std::vector<Ref<SceneObject>> rows;

  // Shows the chooser in `folder` (else the nearest folder above it that can be listed).
  // An export's name field starts with `name`; an import picks the file called `name`.
  void Open(ChooserMode mode, const std::filesystem::path& folder, const std::string& name);

  void Up();
  void Pick(const std::string& row);
  void Turn(const std::string& direction);
  void Name();
  void Accept();
  void Cancel();

  void frame() override;
  void deactivated() override;

  // What it shows, for tests and the screen.
  const std::optional<FileChooser>& chooser() const { return chooser_; }
  int firstShown() const { return first_; }

 private:
  void went(const std::string& error);
  void say(const std::string& text, bool problem);
  void refresh();
  void close();

  std::optional<FileChooser> chooser_;
  int first_ = 0;            // index of the entry in the first row
  bool confirming_ = false;  // OK once more replaces the file named
  int typedVersion_ = -1;    // the TextEntry version last read
};

}  // namespace aloft
