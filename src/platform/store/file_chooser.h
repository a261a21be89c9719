#pragma once
// What a file chooser panel shows and decides, without the panel: the folder it is in, the
// folders and files of one extension there, the file picked or the name typed, and the file the
// OK button would use or why it cannot. Opening picks an existing file of the extension; saving
// takes a typed name (the extension added when it is missing) and asks before it replaces a file.
//
//   FileChooser chooser(ChooserMode::Save, ".json");
//   chooser.open(downloads);             // "" or why the folder cannot be listed
//   chooser.enter(2);                    // into the third entry, a folder
//   chooser.name = "for-the-laptop";
//   ChooserAnswer a = chooser.answer();  // a.file, or a.error to show
//
// Hidden entries (a leading '.') are left out; folders come first, then files, each in name order
// regardless of case. Only regular files are offered, and the answer looks again, since the
// folder may have changed since it was listed: a FIFO, a device or a folder under the name is
// refused, never opened.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace aloft {

enum class ChooserMode { Open, Save };

struct ChooserEntry {
  std::string name;
  bool folder = false;
  bool operator==(const ChooserEntry&) const = default;
};

struct ChooserAnswer {
  std::filesystem::path file;  // empty when there is an error
  std::string error;           // what to show the player
  bool replaces = false;       // Save: a file of that name is there and would be replaced
};

// The folders and the regular files ending in `extension` in `folder`, as a chooser lists them;
// nullopt with `error` saying why the folder cannot be read.
std::optional<std::vector<ChooserEntry>> listFolder(const std::filesystem::path& folder,
                                                    const std::string& extension,
                                                    std::string& error);

// Why `name` cannot be a file's name in a folder ("" when it can): empty, "." or "..", holding a
// '/' or a control character, or longer than a file system allows.
std::string fileNameProblem(const std::string& name);

class FileChooser {
 public:
  FileChooser(ChooserMode mode, std::string extension)
      : mode_(mode), extension_(std::move(extension)) {}

  // Each shows another folder and returns "" or why it cannot; then the chooser stays where it
  // was. A picked file is dropped (the typed name stays).
  std::string open(const std::filesystem::path& folder);
  std::string up();  // the parent folder; at the root it stays
  std::string enter(std::size_t index);
  std::string reload() { return open(folder_); }

  // Picks the file at `index`; Save puts its name in the name field. False for a folder or an
  // index past the list.
  bool pick(std::size_t index);
  // Picks the file called `name` if it is listed.
  bool pickNamed(const std::string& name);

  ChooserMode mode() const { return mode_; }
  const std::string& extension() const { return extension_; }
  const std::filesystem::path& folder() const { return folder_; }
  const std::vector<ChooserEntry>& entries() const { return entries_; }
  std::optional<std::size_t> picked() const { return picked_; }

  // The name field of Save.
  std::string name;

  // The file OK would use now: Open the picked file, Save the typed name in this folder.
  ChooserAnswer answer() const;

 private:
  ChooserMode mode_;
  std::string extension_;
  std::filesystem::path folder_;
  std::vector<ChooserEntry> entries_;
  std::optional<std::size_t> picked_;
};

}  // namespace aloft
