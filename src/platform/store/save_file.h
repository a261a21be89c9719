#pragma once
// Moving a save: the whole progress store as one file the player can keep or carry to another
// machine. The file is JSON that says what it is and which version of the format it has, holds
// every key with its kind and value, and carries a checksum of them:
//   {"format": "aloft-save", "version": 1, "checksum": "9f0c...", "progress": {"CoinCount": 25}}
// A file that is damaged, cut short, of a newer format or not a save at all is refused with one
// clear message, and nothing is changed.

#include <filesystem>
#include <optional>
#include <string>

#include "platform/store/store.h"

namespace aloft {

inline constexpr int kSaveFormatVersion = 1;

// The text of a save file holding `entries`.
std::string saveFileText(const StoreEntries& entries);
// The entries of a save file's text; nullopt with `error` saying why it is refused (`name` names
// the file in it).
std::optional<StoreEntries> readSaveFileText(const std::string& text, const std::string& name,
                                             std::string& error);

// Writes every key of `store` to `file` (written beside it and renamed into place, so a failed
// export never leaves half a file). "" or the problem.
std::string exportSave(const Store& store, const std::filesystem::path& file);
// Replaces every key of `store` with the keys of the save `file` at once (a crash during it leaves
// the old progress or the new whole). "" or the problem; on a problem the store is unchanged.
std::string importSave(Store& store, const std::filesystem::path& file);

}  // namespace aloft
