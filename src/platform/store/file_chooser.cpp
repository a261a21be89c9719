/*
 * Lists folders for a chooser panel and works out which file its OK button would use. Each move to
 * another folder ends in FileChooser::open, which replaces the folder, the entries and the pick
 * together, and only after listFolder has succeeded. A pick is an index into that list, so it
 * holds only until the next successful open. answer turns the picked or typed name into a path and
 * checks what is on the disk under it at that moment.
 */
#include "platform/store/file_chooser.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <system_error>

namespace aloft {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxNameBytes = 255;  // a file name's limit on the usual file systems

std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The name must be longer than the extension: with ".json", "A.JSON" passes and a bare ".json"
// does not.
bool hasExtension(const std::string& name, const std::string& extension) {
  return name.size() > extension.size() && lowered(name).ends_with(lowered(extension));
}

// Folders before files, then by name regardless of case (the exact name breaks ties).
bool listedBefore(const ChooserEntry& a, const ChooserEntry& b) {
  if (a.folder != b.folder) return a.folder;
  const std::string la = lowered(a.name), lb = lowered(b.name);
  return la != lb ? la < lb : a.name < b.name;
}

// What stands under a name that is neither missing nor a regular file.
std::string notAFile(fs::file_type type) {
  switch (type) {
    case fs::file_type::directory:
      return "is a folder, not a file";
    case fs::file_type::fifo:
      return "is a FIFO, not a regular file";
    case fs::file_type::character:
    case fs::file_type::block:
      return "is a device, not a regular file";
    case fs::file_type::socket:
      return "is a socket, not a regular file";
    default:
      return "is not a regular file";
  }
}

}  // namespace

std::optional<std::vector<ChooserEntry>> listFolder(const fs::path& folder,
                                                    const std::string& extension,
                                                    std::string& error) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) {
    error = fmt::format("The folder {} cannot be opened ({})", folder.string(), ec.message());
    return std::nullopt;
  }
  std::vector<ChooserEntry> entries;
  // A failed increment sets ec and turns `it` into the end iterator, so a read error ends the loop
  // and is caught by the test after it.
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.starts_with('.')) continue;
    // A separate error code keeps one entry that cannot be looked at, such as a broken link, from
    // failing the whole folder; its type matches neither branch and it is left out.
    std::error_code typeError;
    const fs::file_type type = it->status(typeError).type();  // through links, as opening goes
    if (type == fs::file_type::directory)
      entries.push_back({name, true});
    else if (type == fs::file_type::regular && hasExtension(name, extension))
      entries.push_back({name, false});
  }
  if (ec) {
    error = fmt::format("The folder {} cannot be read ({})", folder.string(), ec.message());
    return std::nullopt;
  }
  std::sort(entries.begin(), entries.end(), listedBefore);
  return entries;
}

std::string fileNameProblem(const std::string& name) {
  if (name.empty()) return "Type a name for the file.";
  if (name == "." || name == "..") return fmt::format("\"{}\" cannot be a file's name.", name);
  if (name.find('/') != std::string::npos) return "A file's name cannot hold a '/'.";
  if (std::any_of(name.begin(), name.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }))
    return "A file's name cannot hold a control character.";
  // Counts bytes, not characters: in UTF-8 an "é" takes two of the 255.
  if (name.size() > kMaxNameBytes)
    return fmt::format("The name is {} bytes long; a file's name holds at most {}.", name.size(),
                       kMaxNameBytes);
  return {};
}

std::string FileChooser::open(const fs::path& folder) {
  std::string error;
  fs::path where = fs::absolute(folder).lexically_normal();
  // With the trailing slash kept, up() would go from "/a/b/" to "/a/b", which is the same folder.
  // The root has no relative part and stays as it is.
  if (!where.has_filename() && where.has_relative_path()) where = where.parent_path();  // "a/b/"
  std::optional<std::vector<ChooserEntry>> listed = listFolder(where, extension_, error);
  if (!listed) return error;
  folder_ = where;
  entries_ = std::move(*listed);
  picked_.reset();
  return {};
}

std::string FileChooser::up() {
  const fs::path parent = folder_.parent_path();
  // The parent of "/" is "/" itself, and that of the empty path held before the first open is
  // empty; both count as nothing to do, not as a fault.
  if (parent.empty() || parent == folder_) return {};
  return open(parent);
}

std::string FileChooser::enter(std::size_t index) {
  if (index >= entries_.size() || !entries_[index].folder) return {};
  return open(folder_ / entries_[index].name);
}

bool FileChooser::pick(std::size_t index) {
  if (index >= entries_.size() || entries_[index].folder) return false;
  picked_ = index;
  if (mode_ == ChooserMode::Save) name = entries_[index].name;
  return true;
}

bool FileChooser::pickNamed(const std::string& fileName) {
  const auto it = std::find(entries_.begin(), entries_.end(), ChooserEntry{fileName, false});
  return it != entries_.end() && pick(static_cast<std::size_t>(it - entries_.begin()));
}

ChooserAnswer FileChooser::answer() const {
  std::string fileName;
  if (mode_ == ChooserMode::Open) {
    if (!picked_) return {{}, "Pick a file first.", false};
    fileName = entries_[*picked_].name;
  } else {
    if (std::string problem = fileNameProblem(name); !problem.empty()) return {{}, problem, false};
    fileName = hasExtension(name, extension_) ? name : name + extension_;
    // Checked again because the extension adds bytes: 252 letters pass the first check, but with
    // ".json" they make 257 and fail here. The first check is needed too, as an empty name would
    // otherwise become ".json".
    if (std::string problem = fileNameProblem(fileName); !problem.empty())
      return {{}, problem, false};
  }
  const fs::path file = folder_ / fileName;
  std::error_code ec;
  const fs::file_type type = fs::status(file, ec).type();
  // Tested before ec, since status may set ec for a missing file too, and a missing file is the
  // normal case when saving.
  if (type == fs::file_type::not_found) {
    if (mode_ == ChooserMode::Save) return {file, "", false};
    return {{}, fmt::format("{} is no longer there.", file.string()), false};
  }
  if (ec)
    return {{}, fmt::format("{} cannot be looked at ({}).", file.string(), ec.message()), false};
  if (type != fs::file_type::regular)
    return {{}, fmt::format("{} {}.", file.string(), notAFile(type)), false};
  return {file, "", mode_ == ChooserMode::Save};
}

}  // namespace aloft
