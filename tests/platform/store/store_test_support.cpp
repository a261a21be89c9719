/*
 * Gives the store tests their scratch folders, whole-file reads and writes, a SQLite integrity
 * check and a way to run code in a forked process. Checks report as text, so a test can compare
 * the result and show the reason at once. Dropping root lasts for the rest of the process, so it
 * belongs in a body run by inChild.
 */
#include "platform/store/store_test_support.h"

#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace aloft::test {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  // mkdtemp replaces the X characters in place, so the string must be writable and holds the real
  // path afterwards.
  std::string pattern = (fs::temp_directory_path() / "aloft-store-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  // With an error code remove_all reports failure instead of throwing, which would end the program
  // from a destructor.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::string readFile(const fs::path& file) {
  // A file that cannot be opened reads as an empty string.
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string integrityOf(const fs::path& file) {
  sqlite3* db = nullptr;
  std::string result;
  // Without the create flag a missing file is an error; otherwise SQLite would make an empty
  // database that passes the check.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    result = db ? sqlite3_errmsg(db) : "cannot open";
    // SQLite can hand out a connection even when opening fails, and it must be closed too.
    sqlite3_close(db);
    return result;
  }
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK) {
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      if (!result.empty()) result += "; ";
      result += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    if (result.empty()) result = sqlite3_errmsg(db);
  } else {
    result = sqlite3_errmsg(db);
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return result;
}

std::string inChild(const std::function<std::string()>& body) {
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  // Buffered output would otherwise be copied into the child and could be printed twice.
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    const std::string problem = body();
    // Success is sent as a word, so a child that dies silently is not mistaken for one.
    const std::string report = problem.empty() ? "ok" : problem;
    if (::write(fds[1], report.data(), report.size()) < 0) _exit(2);
    _exit(0);
  }
  ::close(fds[1]);
  std::string report;
  char buffer[512];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
    report.append(buffer, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return report == "ok" ? "" : "child: " + report;
}

bool dropRoot() {
  // The group goes first, because after setuid the process may no longer change it.
  return ::getuid() != 0 || (::setgid(65534) == 0 && ::setuid(65534) == 0);
}

}  // namespace aloft::test
