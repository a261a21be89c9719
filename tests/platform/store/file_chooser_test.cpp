// The chooser behind Export and Import: what it lists, where Up and a folder take it, and which
// file OK would use or why not, looked at again when OK is pressed, since the folder may change
// while the chooser shows it.

#include "platform/store/file_chooser.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/store_test_support.h"

namespace aloft::test {
namespace {

namespace fs = std::filesystem;

// The entries in the chooser's own order, with a slash after each folder, so one comparison covers
// order, names and kinds.
std::vector<std::string> labels(const FileChooser& chooser) {
  std::vector<std::string> out;
  for (const ChooserEntry& e : chooser.entries())
    out.push_back(e.name + (e.folder ? "/" : ""));
  return out;
}

TEST(FileChooser, ListsFoldersThenSaveFilesByNameLeavingOutTheRest) {
  TempFolder folder;
  for (const char* name : {"b.json", "A.JSON", "c.json.txt", "notes.txt", ".hidden.json", "a.json"})
    writeFile(folder / name, "{}");
  for (const char* name : {"zed", "Music", ".cache", "saves.json"})
    fs::create_directory(folder / name);
  // A FIFO with the right ending must be left out, as it is no regular file. Links are judged by
  // what they lead to: link.json is listed, and dangling.json, which leads nowhere, is not.
  ASSERT_EQ(mkfifo((folder / "pipe.json").c_str(), 0600), 0);
  fs::create_symlink(folder / "b.json", folder / "link.json");
  fs::create_symlink(folder / "missing.json", folder / "dangling.json");

  FileChooser chooser(ChooserMode::Open, ".json");
  // `open` returns the reason as text when it fails, and an empty string when it worked; `enter`
  // and `up` do the same.
  ASSERT_EQ(chooser.open(folder.path()), "");
  EXPECT_EQ(labels(chooser), (std::vector<std::string>{"Music/", "saves.json/", "zed/", "A.JSON",
                                                       "a.json", "b.json", "link.json"}));

  EXPECT_NE(chooser.open(folder / "gone").find("cannot be opened"), std::string::npos);
  EXPECT_EQ(chooser.folder(), folder.path())
      << "a folder that cannot be listed leaves it where it was";
}

TEST(FileChooser, UpAndIntoFolders) {
  TempFolder folder;
  fs::create_directories(folder / "inner" / "deeper");
  FileChooser chooser(ChooserMode::Open, ".json");
  // The path is tidied before it is kept: the detour through ".." and the slash at the end are
  // gone. With that slash kept, the folder's last name would be empty and Up would lead back to
  // the same folder.
  ASSERT_EQ(chooser.open(folder / "inner/../inner/"), "");
  EXPECT_EQ(chooser.folder(), folder / "inner") << chooser.folder();
  ASSERT_EQ(chooser.enter(0), "");
  EXPECT_EQ(chooser.folder().filename(), "deeper");
  ASSERT_EQ(chooser.up(), "");
  ASSERT_EQ(chooser.up(), "");
  EXPECT_EQ(chooser.folder(), folder.path());
  ASSERT_EQ(chooser.open("/"), "");
  EXPECT_EQ(chooser.up(), "");
  EXPECT_EQ(chooser.folder(), "/") << "Up at the root stays there";
}

// The limit counts bytes, not letters: 255 pass and 256 do not. Letters beyond ASCII are fine,
// while a slash, a control character such as the tab, and the names "." and ".." are refused.
TEST(FileChooser, NamesThatCannotBeFileNames) {
  for (const std::string& name :
       {std::string(), std::string("."), std::string(".."), std::string("a/b"),
        std::string("tab\there"), std::string(256, 'x')})
    EXPECT_NE(fileNameProblem(name), "") << '"' << name << '"';
  for (const std::string& name :
       {std::string("my save"), std::string("é.json"), std::string(255, 'x')})
    EXPECT_EQ(fileNameProblem(name), "") << '"' << name << '"';
}

// What OK would do, with the folder changed after it was listed.
TEST(FileChooser, TheAnswerLooksAtTheFolderAsItIsNow) {
  TempFolder folder;
  writeFile(folder / "old.json", "{}");
  writeFile(folder / "soon-a-pipe.json", "{}");
  writeFile(folder / "soon-gone.json", "{}");

  FileChooser save(ChooserMode::Save, ".json");
  ASSERT_EQ(save.open(folder.path()), "");
  // Names are typed with or without the ending, which is added when missing and matched in any
  // case, so "new.JSON" stays as typed. The 251 letters become 256 with ".json", one over the
  // limit.
  const struct {
    std::string name;
    std::string file;   // the file OK uses, "" when refused
    std::string error;  // a part of the reason
    bool replaces;
  } saves[] = {
      {"new", "new.json", "", false},
      {"new.JSON", "new.JSON", "", false},
      {"old.json", "old.json", "", true},
      {"", "", "Type a name", false},
      {"a/b", "", "'/'", false},
      {std::string(251, 'x'), "", "at most 255", false},  // too long once .json is added
      {"inner", "", "is a folder", false},
      {"soon-a-pipe", "", "is a FIFO", false},
  };
  // These changes come after `save` listed the folder, so its entries are out of date on purpose.
  // "inner" now meets a folder called inner.json, and "soon-a-pipe" a FIFO where a plain file was
  // listed.
  fs::create_directory(folder / "inner.json");
  fs::remove(folder / "soon-a-pipe.json");
  ASSERT_EQ(mkfifo((folder / "soon-a-pipe.json").c_str(), 0600), 0);
  for (const auto& c : saves) {
    SCOPED_TRACE(c.name);
    save.name = c.name;
    const ChooserAnswer a = save.answer();
    EXPECT_EQ(a.file, c.file.empty() ? fs::path() : folder / c.file);
    EXPECT_NE(a.error.find(c.error), std::string::npos) << a.error;
    // An empty expected reason is found in any text, so the check above says nothing about
    // accepted names. This one demands that an error appears exactly when one is expected.
    EXPECT_EQ(a.error.empty(), c.error.empty()) << a.error;
    EXPECT_EQ(a.replaces, c.replaces);
  }

  FileChooser open(ChooserMode::Open, ".json");
  // This listing is made after the changes, so inner.json is the first entry, being a folder, and
  // the FIFO is not listed.
  ASSERT_EQ(open.open(folder.path()), "");
  EXPECT_EQ(open.answer().error, "Pick a file first.");
  EXPECT_FALSE(open.pick(0)) << "the first entry is a folder";
  ASSERT_TRUE(open.pickNamed("old.json"));
  EXPECT_EQ(open.answer().file, folder / "old.json");
  EXPECT_FALSE(open.answer().replaces);
  ASSERT_TRUE(open.pickNamed("soon-gone.json"));
  // Removed after it was picked, so the answer is right only if the file is looked up again and
  // not taken from the list.
  fs::remove(folder / "soon-gone.json");
  EXPECT_NE(open.answer().error.find("is no longer there"), std::string::npos);
}

}  // namespace
}  // namespace aloft::test
