/*
 * Turns a store's entries into JSON text and back, and carries that text to and from disk. An
 * export builds the text in memory, writes and syncs a partial file, then renames it over the
 * target. An import reads the file, checks it in full and hands the entries to the store in one
 * call. Both directions compute the checksum with the same function over the progress object
 * alone. Problems come back as text, and an empty string means success.
 */
#include "platform/store/save_file.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/core/file_text.h"

namespace aloft {

namespace {

using Json = nlohmann::json;

constexpr const char* kFormat = "aloft-save";

Json progressOf(const StoreEntries& entries) {
  Json progress = Json::object();
  for (const auto& [key, value] : entries) {
    // The JSON kind carries the store's kind: the integer 7 is written as 7 and the text "7" as
    // "7", so each reads back as what it was.
    if (const auto* i = std::get_if<std::int32_t>(&value))
      progress[key] = *i;
    else
      progress[key] = std::get<std::string>(value);
  }
  return progress;
}

// A 64-bit checksum of the progress as written (the library writes an object's keys in order, so
// the same progress always gives the same text), in hexadecimal.
std::string checksumOf(const Json& progress) {
  // The compact form makes the checksum independent of the file's indentation. Invalid UTF-8 in a
  // value becomes the replacement character instead of throwing, here as in saveFileText, so the
  // sums still agree on import.
  const std::string text = progress.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::uint64_t h = 14695981039346656037ull;
  for (const unsigned char c : text)
    h = (h ^ c) * 1099511628211ull;
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  // Padded to 16 digits because checksums are compared as text: 0xab gives 00000000000000ab.
  return fmt::format("{:016x}", h);
}

// Call it right after the failed call, before anything else can change errno.
std::string errnoText() {
  return std::error_code(errno, std::generic_category()).message();
}

}  // namespace

std::string saveFileText(const StoreEntries& entries) {
  const Json progress = progressOf(entries);
  Json file = Json::object();
  file["format"] = kFormat;
  file["version"] = kSaveFormatVersion;
  file["checksum"] = checksumOf(progress);
  file["progress"] = progress;
  return file.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

std::optional<StoreEntries> readSaveFileText(const std::string& text, const std::string& name,
                                             std::string& error) {
  // With exceptions off, bad or truncated text gives a discarded value, tested next.
  const Json file = Json::parse(text, nullptr, false);
  if (file.is_discarded() || !file.is_object()) {
    error = fmt::format(
        "{} is not a saved game (it is not complete JSON; it may be damaged or cut "
        "short)",
        name);
    return std::nullopt;
  }
  const auto format = file.find("format");
  if (format == file.end() || *format != kFormat) {
    error = fmt::format("{} is not a saved game of Aloft", name);
    return std::nullopt;
  }
  const auto version = file.find("version");
  if (version == file.end() || !version->is_number_integer()) {
    error = fmt::format("{} has no format version; it may be damaged", name);
    return std::nullopt;
  }
  // Checked before the checksum, so a newer format asks for an update instead of being reported as
  // damaged.
  if (version->get<long long>() > kSaveFormatVersion) {
    error = fmt::format(
        "{} was saved by a newer version of the game (format {}; this one reads {}); update the "
        "game to import it",
        name, version->get<long long>(), kSaveFormatVersion);
    return std::nullopt;
  }
  const auto progress = file.find("progress");
  const auto checksum = file.find("checksum");
  // The end tests come first because the iterators may only be dereferenced after them.
  if (progress == file.end() || !progress->is_object() || checksum == file.end() ||
      !checksum->is_string() || *checksum != checksumOf(*progress)) {
    error = fmt::format("{} does not match its checksum; it is damaged", name);
    return std::nullopt;
  }
  StoreEntries entries;
  for (const auto& [key, value] : progress->items()) {
    // 2147483648 or 1.5 matches neither branch and refuses the whole file; the entries gathered so
    // far are dropped.
    if (value.is_number_integer() && value.get<long long>() >= INT32_MIN &&
        value.get<long long>() <= INT32_MAX) {
      entries[key] = static_cast<std::int32_t>(value.get<long long>());
    } else if (value.is_string()) {
      entries[key] = value.get<std::string>();
    } else {
      error =
          fmt::format("{}: the value of \"{}\" is neither a 32-bit integer nor a text", name, key);
      return std::nullopt;
    }
  }
  return entries;
}

std::string exportSave(const Store& store, const std::filesystem::path& file) {
  const std::string text = saveFileText(store.entries());
  // In the target's own folder, so the rename stays within one file system.
  std::filesystem::path partial = file;
  partial += ".partial";
  const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fmt::format("{} cannot be written ({})", file.string(), errnoText());
  std::string problem;
  // A write may take only part: if 60 of 100 bytes went out, the next one starts at byte 60. An
  // interrupted call is simply repeated.
  for (std::size_t done = 0; done < text.size() && problem.empty();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) problem = errnoText();
    if (n > 0) done += static_cast<std::size_t>(n);
  }
  // Synced before the rename, so the final name does not point at data that has not reached the
  // disk. Close can report a late write error too; the first problem found is the one kept.
  if (problem.empty() && ::fsync(fd) != 0) problem = errnoText();
  if (::close(fd) != 0 && problem.empty()) problem = errnoText();
  std::error_code ec;
  if (problem.empty()) std::filesystem::rename(partial, file, ec);
  if (problem.empty() && ec) problem = ec.message();
  if (problem.empty()) return {};
  // An earlier export under the final name stays as it was.
  std::filesystem::remove(partial, ec);
  return fmt::format("{} cannot be written ({})", file.string(), problem);
}

std::string importSave(Store& store, const std::filesystem::path& file) {
  std::string error;
  const std::optional<std::string> text = readRegularFile(file, error);
  if (!text) return fmt::format("{} cannot be read ({})", file.string(), error);
  const std::optional<StoreEntries> entries = readSaveFileText(*text, file.string(), error);
  // The message already names the file, and the store has not been touched yet.
  if (!entries) return error;
  if (store.replaceAll(*entries)) return {};
  return fmt::format("{} was not imported: the progress could not be saved (see the log)",
                     file.string());
}

}  // namespace aloft
