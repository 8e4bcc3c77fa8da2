// Exporting onto real files that refuse: a missing folder, a file the user may not write, a
// full device.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/restore_file_export.h"

namespace quillmark::testing {
namespace {

namespace fs = std::filesystem;

// A path under a folder that does not exist is refused with code 3, and the export creates no
// folder on the way.
TEST(RestoreFileHere, AMissingFolderIsAnInvalidFilename) {
  const fs::path folder = FreshTestFolder("quillmark-missing-folder-");
  const fs::path path = folder / "no such folder" / "r.reg";
  EXPECT_EQ(ExportRestoreFile(path.string()), "3 Invalid filename");
  EXPECT_FALSE(fs::exists(path.parent_path()));
  fs::remove_all(folder);
}

TEST(RestoreFileHere, AFileTheUserMayNotWriteIsLeftAsItWas) {
  const fs::path folder = FreshTestFolder("quillmark-read-only-");
  const fs::path path = folder / "read-only.reg";
  std::ofstream(path) << "keep me";
  // Read permission for everyone and write permission for no one, not even the owner.
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  std::string shown;
  // Root ignores permission bits, so when the test runs as root the check is made in a child
  // process that has dropped its ids.
  if (geteuid() != 0) {
    shown = ExportRestoreFile(path.string());
  } else {
    // Root writes anything; a child that has given up root is an ordinary user.
    const pid_t child = fork();
    if (child == 0) {
      // The group is changed first, because after setuid the process may no longer change its
      // group. Exit status 3 means either change failed.
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
      // A child can report only through its exit status. _exit skips the exit handlers and the
      // stream buffers it shares with the test process.
      _exit(ExportRestoreFile(path.string()) == "5 File access denied" ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Anything other than a normal exit with status 0, including status 3, reads as "other" and
    // fails the check below.
    shown = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "5 File access denied" : "other";
  }
  EXPECT_EQ(shown, "5 File access denied");
  // Refused or not, the file keeps its content.
  EXPECT_EQ(ReadWholeFile(path), "keep me");
  fs::remove_all(folder);
}

// Root too: a file read-only by its mode is refused as Windows refuses a read-only file.
TEST(RestoreFileHere, ExistingTargetsAreReplacedWholeOrRefusedAndLeftAsTheyWere) {
  const fs::path folder = FreshTestFolder("quillmark-targets-");
  fs::create_directory(folder / "a folder");
  struct Case {
    const char* name;
    fs::perms mode;
    const char* outcome;
  };
  const fs::perms read_write = fs::perms::owner_read | fs::perms::owner_write;
  // Two writable modes that differ only in what group and others may read, and one mode that
  // nobody may write, not even as root.
  const Case cases[] = {
      {"private.reg", read_write, "exported"},
      {"shared.reg", read_write | fs::perms::group_read | fs::perms::others_read, "exported"},
      {"read-only.reg", fs::perms::owner_read | fs::perms::group_read, "5 File access denied"},
  };
  for (const Case& c : cases) {
    const fs::path path = folder / c.name;
    std::ofstream(path) << "earlier";
    fs::permissions(path, c.mode);
    EXPECT_EQ(ExportRestoreFile(path.string()), c.outcome) << c.name;
    // 1414 bytes when exported; the 7 bytes of "earlier" when refused.
    EXPECT_EQ(ReadWholeFile(path).size(), c.outcome == std::string("exported") ? 1414u : 7u);
    // A replaced file keeps the mode it had before, rather than taking that of the fresh file.
    EXPECT_EQ(fs::status(path).permissions(), c.mode) << c.name;
  }
  // A folder given as the target is refused as access denied.
  EXPECT_EQ(ExportRestoreFile((folder / "a folder").string()), "5 File access denied");
  // The listing shows no temporary files left beside the targets after any of the exports.
  EXPECT_EQ(SortedNames(folder),
            (std::vector<std::string>{"a folder", "private.reg", "read-only.reg", "shared.reg"}));
  fs::remove_all(folder);
}

TEST(RestoreFileHere, AFullDeviceIsReportedWithItsCodeAndNotRemoved) {
  // On Linux every write to /dev/full fails for lack of space, which makes it a real full device.
  ASSERT_TRUE(fs::exists("/dev/full"));
  // The failure reaches the caller as code 112, the same code as the fake full disk.
  EXPECT_EQ(ExportRestoreFile("/dev/full"), "112 I/O error 112");
  // The device node is neither removed nor replaced by a regular file renamed over it.
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

}  // namespace
}  // namespace quillmark::testing
