// quillmark-cli over snapshot files: commands, rows, exit codes, usage errors, the output after
// a failure, JSON, the registry editor's own files, and the file written back only on a change.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/row_selection.h"
#include "cli/usage_errors.h"
#include "regfile/registry_difference.h"
#include "regfile/registry_file_encoding.h"
#include "regfile/registry_script.h"
#include "support/command_orders.h"
#include "support/files.h"
#include "support/fixtures.h"
#include "support/project_version.h"
#include "tweaks/backup_script.h"
#include "tweaks/deployment_script.h"

namespace quillmark::testing {
namespace {

namespace fs = std::filesystem;

using Result = CommandResult;

// Each test runs in a fresh folder that TearDown removes. Run calls RunCommand in the same process
// and returns the exit code plus the stdout and stderr texts.
class Cli : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = FreshTestFolder("quillmark-cli-"); }
  void TearDown() override { fs::remove_all(folder_); }

  Result Run(const std::vector<std::string>& args) { return RunCommand(args); }
  std::string File(const char* name) const { return (folder_ / name).string(); }
  // Binary mode writes the bytes unchanged, which the tests need for exact LF or CRLF line ends
  // and for UTF-16 files.
  static void Write(const std::string& path, std::string_view text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  // The names in the folder: a command leaves no file of its own behind.
  std::vector<std::string> Names() const { return SortedNames(folder_); }

 private:
  fs::path folder_;
};

// Captions in row order: index i here, kNames[i] and character i of a boxes string all refer to
// the same row.
const char* const kCaptions[] = {
    "Add \"Copy To\" option in files and folders context menu (right click)",
    "Add \"Move To\" option in files and folders context menu (right click)",
    "Automatically end task of programs which are hanged",
    "Decrease menus show delay time",
    "Disable the low disk space check",
    "Disable searching for a program which no longer exists",
    "Disable \"search on Internet\" prompt in \"Open with...\"",
    "Add \"Take Ownership\" option in files and folders context menu (right click)",
    "Speed up the Explorer navigation",
    "Add \"Command Prompt Here\" in folders context menu (right click)",
    "Add \"Open With Notepad\" in files context menu (right click)",
    "Add \"Delete Folder Content\" option in folders context menu (right click)",
    "Speed up Taskbar Thumbnail Preview",
    "Disable UAC (User Account Control)",
};

// The short names that ParseRows and the commands accept in place of row indices; they are
// case-sensitive, since "Copy-To" is refused in the usage-error cases.
const char* const kNames[] = {
    "copy-to",          "move-to",
    "end-tasks",        "menu-delay",
    "low-disk",         "link-resolve",
    "open-with-search", "take-ownership",
    "explorer-speed",   "command-prompt",
    "notepad",          "delete-content",
    "hover-time",       "uac",
};

// The fourteen rows as printed, ticked where boxes has an "x".
std::string Rows(const std::string& boxes) {
  // Needs a boxes string of at least fourteen characters. An "x" ticks a row and any other
  // character leaves it unticked, so "...x.........." prints "3 [x] Decrease menus show delay
  // time" as the fourth line.
  std::string rows;
  for (int i = 0; i < 14; ++i) {
    rows += std::to_string(i) + (boxes[static_cast<std::size_t>(i)] == 'x' ? " [x] " : " [ ] ") +
            kCaptions[i] + "\n";
  }
  return rows;
}

// The rows after a failure: said not to be read back, and where the registry's state is read.
std::string UnreadRows(const std::string& boxes, const std::string& file) {
  // The whole stdout of a failed command: a notice that nothing was read back, the rows as the
  // window shows them, and the status command that would show the registry's real state for this
  // file.
  return "not read back: the command stopped at its failure; the check boxes as the window "
         "shows them now:\n" +
         Rows(boxes) + "what the registry holds now: quillmark-cli --registry " + file +
         " status\n";
}

// Puts a backslash before each double quote and wraps the result in quotes, so Add "Copy To"
// option becomes "Add \"Copy To\" option".
std::string JsonText(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

TEST_F(Cli, HelpVersionAndEveryUsageErrorSayWhatTheyShould) {
  for (const char* help : {"--help", "-h"}) {
    const Result shown = Run({help});
    EXPECT_EQ(shown.code, 0);
    // rfind with position 0 can only match at the start, so a result of 0 means the output begins
    // with the usage line.
    EXPECT_EQ(shown.out.rfind("usage: quillmark-cli", 0), 0u);
    EXPECT_EQ(shown.err, "");
  }
  const Result version = Run({"--version"});
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, "quillmark-cli " QUILLMARK_PROJECT_VERSION "\n");

  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // Every usage error exits with 2, prints nothing on stdout, and writes "error: " with the
  // message and a hint line to stderr. Row words are quoted as given, so "3,099" reports 099 and
  // "0-14" reports 14. An option used with a command that does not take it names the commands that
  // do.
  const Case cases[] = {
      {{}, "no command given"},
      {{"frobnicate"}, "unknown command frobnicate"},
      {{"--foo", "status"}, "unknown option --foo"},
      {{"status", "-x"}, "unknown option -x"},
      {{"apply", "-1"}, "unknown option -1"},
      {{"--registry"}, "--registry needs a FILE"},
      {{"--registry", "a", "--registry", "b", "status"}, "--registry is given twice"},
      {{"--user", "status"}, "--user works only with --registry FILE"},
      {{"--json", "export", "f"},
       "--json works only with list, status, apply, defaults and profiles"},
      {{"system", "--json"}, "--json works only with list, status, apply, defaults and profiles"},
      {{"status", "extra"}, "status takes no arguments"},
      {{"list", "x"}, "list takes no arguments"},
      {{"apply"}, "apply needs ROWS"},
      {{"apply", "1", "2"}, "apply takes one argument"},
      {{"export"}, "export needs a FILE"},
      {{"export", "a", "b"}, "export takes one argument"},
      {{"apply", "14"}, "no row 14: rows are 0 to 13"},
      {{"apply", "3,099"}, "no row 099: rows are 0 to 13"},
      {{"apply", "0-14"}, "no row 14: rows are 0 to 13"},
      {{"apply", "2x"}, "no row 2x: rows are 0 to 13"},
      {{"apply", "1,,2"}, "an empty row in \"1,,2\""},
      {{"apply", "1,"}, "an empty row in \"1,\""},
      {{"apply", "5-3"}, "the range 5-3 runs backwards"},
      {{"apply", "x"}, "no row named x: list shows the names"},
      {{"apply", "Copy-To"}, "no row named Copy-To: list shows the names"},
      {{"apply", "1,all"}, "all stands alone: give it as the whole of ROWS"},
      {{"plan"}, "plan needs ROWS or defaults"},
      {{"plan", "14"}, "no row 14: rows are 0 to 13"},
      {{"plan", "defaults", "x"}, "plan takes one argument"},
      {{"plan", "1", "--backup", "b.reg"}, "--backup works only with apply and defaults"},
      {{"plan", "1", "--json"},
       "--json works only with list, status, apply, defaults and profiles"},
      {{"backup"}, "backup needs a FILE"},
      {{"backup", "a.reg", "b.reg"}, "backup takes one argument"},
      {{"backup", "a.reg", "--backup", "b.reg"}, "--backup works only with apply and defaults"},
      {{"status", "--backup", "b.reg"}, "--backup works only with apply and defaults"},
      {{"defaults", "--backup"}, "--backup needs a FILE"},
      {{"apply", "1", "--backup", "a", "--backup", "b"}, "--backup is given twice"},
      {{"script", "1"}, "script takes ROWS and a FILE"},
      {{"script", "99", "s.reg"}, "no row 99: rows are 0 to 13"},
      {{"script", "1", "s.reg", "--part", "both"}, "no part both: --part takes machine or user"},
      {{"script", "1", "s.reg", "--part"}, "--part needs machine or user"},
      {{"apply", "1", "--part", "user"}, "--part works only with script"},
      {{"--image"}, "--image needs a DIR"},
      {{"--image", "d", "--registry", "f", "status"},
       "--image and --registry cannot be given together"},
      {{"--image", "d", "--user", "status"}, "--user works only with --registry FILE"},
      {{"--image", "d", "--profile"},
       "--profile needs WHO: a profile's name or SID, default or all"},
      {{"--profile", "all", "status"}, "--profile works only with --image DIR"},
      {{"profiles"}, "profiles works only with --image DIR"},
      {{"--image", "d", "profiles", "x"}, "profiles takes no arguments"},
      {{"import"}, "import needs a FILE"},
      {{"import", "a.reg", "b.reg"}, "import takes one argument"},
      {{"import", "a.reg", "--json"},
       "--json works only with list, status, apply, defaults and profiles"},
      {{"import", "a.reg", "--backup", "b.reg"}, "--backup works only with apply and defaults"},
      {{"plan", "import"}, "plan import needs a FILE"},
      {{"plan", "import", "a.reg", "b.reg"}, "plan import takes one argument"},
      // A word goes into its message whole: a % in it is no format, and a long one is not cut.
      {{"frob%s%n"}, "unknown command frob%s%n"},
      {{"--" + std::string(300, 'x')}, "unknown option --" + std::string(300, 'x')},
  };
  for (const Case& c : cases) {
    const Result bad = Run(c.args);
    EXPECT_EQ(bad.code, 2) << ::testing::PrintToString(c.args);
    EXPECT_EQ(bad.out, "");
    EXPECT_EQ(bad.err, std::string("error: ") + c.error + "\nsee quillmark-cli --help\n");
  }
}

TEST_F(Cli, HelpListsEveryCommandAndOption) {
  const std::string help = Run({"--help"}).out;
  // The leading spaces match the indented form of the help lines, so each command and option must
  // appear as its own entry.
  for (const char* word : {"  list ",
                           "  status ",
                           "  apply ROWS ",
                           "  defaults ",
                           "  plan ROWS ",
                           "  plan defaults ",
                           "  backup FILE ",
                           "  import FILE ",
                           "  plan import FILE ",
                           "  script ROWS FILE ",
                           "  export FILE ",
                           "  system ",
                           "  profiles ",
                           "  --registry FILE ",
                           "  --image DIR ",
                           "  --profile WHO ",
                           "  --user ",
                           "  --any-system ",
                           "  --backup FILE ",
                           "  --part machine ",
                           "  --part user ",
                           "  --json ",
                           "--help ",
                           "  --version "}) {
    EXPECT_NE(help.find(word), std::string::npos) << word;
  }
}

TEST_F(Cli, RowsAreGivenByIndexNameOrRange) {
  struct Case {
    const char* rows;
    const char* boxes;
  };
  // "none" and "all" stand alone, and "07" is row 7. Ranges include both ends, names and indices
  // can be mixed, and repeats are ignored: "13,0,0" ticks only rows 0 and 13, and "4-4,copy-to"
  // ticks rows 0 and 4.
  const Case cases[] = {
      {"none", ".............."},        {"all", "xxxxxxxxxxxxxx"},
      {"0,3,13", "x..x.........x"},      {"13,0,0", "x............x"},
      {"07", ".......x......"},          {"0-3", "xxxx.........."},
      {"12-13", "............xx"},       {"4-4,copy-to", "x...x........."},
      {"uac,notepad", "..........x..x"}, {"0-1,move-to,5-7", "xx...xxx......"},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseRows(c.rows), c.boxes) << c.rows;
  std::string every;
  // Joins every name with commas; together the names must tick all fourteen rows, and each name
  // alone must tick exactly its own row.
  for (const char* name : kNames) every += std::string(every.empty() ? "" : ",") + name;
  EXPECT_EQ(ParseRows(every), "xxxxxxxxxxxxxx");
  for (int row = 0; row < 14; ++row) {
    std::string boxes(14, '.');
    boxes[static_cast<std::size_t>(row)] = 'x';
    EXPECT_EQ(ParseRows(kNames[row]), boxes) << kNames[row];
  }

  const std::string file = File("system.reg");
  Write(file, kFreshWindows7);
  // copy-to, menu-delay, 7 and uac are rows 0, 3, 7 and 13; the output is the rows as read back
  // after the apply.
  const Result apply = Run({"--registry", file, "apply", "copy-to,menu-delay,7,uac"});
  EXPECT_EQ(apply.code, 0) << apply.err;
  EXPECT_EQ(apply.out, Rows("x..x...x.....x"));
}

TEST_F(Cli, ListPrintsTheCatalogueWithTheNamesTabSeparated) {
  const Result list = Run({"list"});
  EXPECT_EQ(list.code, 0);
  std::istringstream lines(list.out);
  std::string line;
  int row = 0;
  // Each line is the index, a tab, the caption and a tab, then more text up to a last tab before
  // the name; the check on row 8 shows its information text sits in between.
  for (; std::getline(lines, line); ++row) {
    ASSERT_LT(row, 14);
    const std::string start = std::to_string(row) + "\t" + kCaptions[row] + "\t";
    EXPECT_EQ(line.rfind(start, 0), 0u) << line;
    EXPECT_EQ(line.substr(line.rfind('\t') + 1), kNames[row]);
  }
  EXPECT_EQ(row, 14);
  EXPECT_NE(list.out.find("8\tSpeed up the Explorer navigation\tSpeeds up Windows 7 by disabling "
                          "network printers and scheduled tasks on Windows \t"),
            std::string::npos);
}

TEST_F(Cli, JsonGivesScriptsTheRowsAndTheError) {
  const std::string file = File("system.reg");
  Write(file, kFreshWindows7);
  // Builds the whole JSON document, with one object per row holding index, name, caption and
  // state. With an error, read_back is false and error holds the quoted text; without one,
  // read_back is true and error is null.
  const auto expected = [](const std::string& boxes, const char* error) {
    std::string json = "{\n  \"rows\": [\n";
    for (int i = 0; i < 14; ++i) {
      json += "    {\"index\": " + std::to_string(i) + ", \"name\": \"" + kNames[i] +
              "\", \"caption\": " + JsonText(kCaptions[i]) + ", \"state\": \"" +
              (boxes[static_cast<std::size_t>(i)] == 'x' ? "ticked" : "unticked") + "\"}" +
              (i < 13 ? ",\n" : "\n");
    }
    return json + "  ],\n  \"read_back\": " + (error ? "false" : "true") +
           ",\n  \"error\": " + (error ? JsonText(error) : "null") + "\n}\n";
  };
  const Result status = Run({"--json", "--registry", file, "status"});
  EXPECT_EQ(status.code, 0) << status.err;
  EXPECT_EQ(status.out, expected("..............", nullptr));

  // A standard user's first write is refused. The JSON still lists the rows with uac ticked as
  // asked and read_back false, the exit code is 1, and the error is repeated on stderr. This run
  // also shows options may come after the command.
  const Result refused = Run({"--registry", file, "--user", "apply", "uac", "--json"});
  EXPECT_EQ(refused.code, 1);
  EXPECT_EQ(refused.out, expected(".............x", "Failed to set data for ''"));
  EXPECT_EQ(refused.err, "error: Failed to set data for ''\n");

  // A file in a missing folder cannot be loaded, so the rows array is empty; only the start of the
  // document is checked.
  const Result missing = Run({"--json", "--registry", File("no such folder/x.reg"), "status"});
  EXPECT_EQ(missing.code, 1);
  EXPECT_EQ(
      missing.out.rfind("{\n  \"rows\": [\n  ],\n  \"read_back\": false,\n  \"error\": \"", 0), 0u)
      << missing.out;

  const Result list = Run({"list", "--json"});
  EXPECT_EQ(list.code, 0);
  // list --json adds an information field to each row; only the start and the end of the document
  // are compared.
  EXPECT_EQ(list.out.rfind("{\n  \"rows\": [\n    {\"index\": 0, \"name\": \"copy-to\", "
                           "\"caption\": \"Add \\\"Copy To\\\" option in files and folders "
                           "context menu (right click)\", \"information\": \"Adds \\\"Copy To",
                           0),
            0u)
      << list.out.substr(0, 200);
  // The last row's closing brace is followed directly by the array's end, so the rows carry no
  // trailing comma.
  EXPECT_TRUE(list.out.ends_with("\"}\n  ]\n}\n")) << list.out;
}

TEST_F(Cli, ApplyStatusAndDefaultsWorkOnASnapshotFileAndWriteItBack) {
  const std::string file = File("system.reg");
  Write(file, kFreshWindows7);
  Result status = Run({"--registry", file, "status"});
  EXPECT_EQ(status.code, 0) << status.err;
  EXPECT_EQ(status.out, Rows(".............."));

  const Result apply = Run({"apply", "0,3,13,7", "--registry", file});
  EXPECT_EQ(apply.code, 0) << apply.err;
  EXPECT_EQ(apply.out, Rows("x..x...x.....x"));
  const std::string written = ReadWholeFile(file);
  // Loading and saving the written text gives it back unchanged, which shows the file was written
  // in canonical form, with CRLF line ends as the next check confirms.
  EXPECT_EQ(SaveSnapshot(LoadSnapshot(written)), written);  // canonical
  EXPECT_NE(written.find("\"MenuShowDelay\"=\"8\"\r\n"), std::string::npos);

  status = Run({"--registry", file, "status"});
  EXPECT_EQ(status.out, Rows("x..x...x.....x"));
  // apply sets every row to the given boxes and unticks the rest, so "none" clears the rows ticked
  // before.
  EXPECT_EQ(Run({"--registry", file, "apply", "all"}).out, Rows("xxxxxxxxxxxxxx"));
  EXPECT_EQ(Run({"--registry", file, "apply", "none"}).out, Rows(".............."));
  const Result defaults = Run({"--registry", file, "defaults"});
  EXPECT_EQ(defaults.code, 0) << defaults.err;
  EXPECT_EQ(defaults.out, Rows(".............."));
  // After defaults, the file holds NoLowDiskSpaceChecks as an explicit dword 0.
  EXPECT_NE(ReadWholeFile(file).find("\"NoLowDiskSpaceChecks\"=dword:00000000\r\n"),
            std::string::npos);
  // The folder holds only the snapshot, so no temporary or backup file is left behind.
  EXPECT_EQ(Names(), std::vector<std::string>{"system.reg"});
}

TEST_F(Cli, AfterAFailureTheRowsAreSaidNotToBeReadBackAndTheFileKeepsWhatWasWritten) {
  struct Case {
    std::vector<std::string> command;
    bool fresh;  // a fresh Windows 7, or no file at all
    const char* error;
    const char* boxes;
  };
  // When fresh is false there is no file at all: status on an empty registry stops at EnableLUA,
  // with row 8 already ticked.
  const Case cases[] = {
      // The probes stop at the first value that is not there.
      {{"status"}, false, "Failed to get data for 'EnableLUA'", "........x....."},
      // A standard user's first write is refused: the boxes are the ones asked for.
      {{"--user", "apply", "all"}, true, "Failed to set data for ''", "xxxxxxxxxxxxxx"},
      {{"--user", "apply", "0-1,uac"}, true, "Failed to set data for ''", "xx...........x"},
      {{"--user", "defaults"}, true, "Failed to set data for ''", ".............."},
  };
  for (const Case& c : cases) {
    const std::string file = File("state.reg");
    // Removing the file first makes each case start from its own state, whether or not the
    // previous case left a file.
    fs::remove(file);
    if (c.fresh) Write(file, kFreshWindows7);
    std::vector<std::string> args = {"--registry", file};
    args.insert(args.end(), c.command.begin(), c.command.end());
    const Result failed = Run(args);
    EXPECT_EQ(failed.code, 1) << ::testing::PrintToString(c.command);
    EXPECT_EQ(failed.err, std::string("error: ") + c.error + "\n");
    EXPECT_EQ(failed.out, UnreadRows(c.boxes, file));
  }
  // The keys the probes made before the failure are in the file.
  Run({"--registry", File("made.reg"), "status"});
  EXPECT_NE(ReadWholeFile(File("made.reg")).find("[HKEY_CLASSES_ROOT\\*\\shell\\runas]"),
            std::string::npos);
}

TEST_F(Cli, TheFileIsRewrittenOnlyWhenTheRegistryChanged) {
  // A fresh Windows 7 with the key the first probe run makes: its comments and LF line ends stay
  // as long as nothing changes.
  const std::string settled =
      std::string(kFreshWindows7) + "[HKEY_CLASSES_ROOT\\*\\shell\\runas]\n";
  struct Case {
    std::string before;
    std::vector<std::string> command;
    bool rewritten;
  };
  // Only commands that change the registry rewrite the file. Status, system and a refused apply
  // leave the bytes as they were; apply, defaults, and a status whose probes create the runas key
  // rewrite them.
  const Case cases[] = {
      {settled, {"status"}, false},
      {settled, {"system"}, false},
      {settled, {"--user", "apply", "3"}, false},  // refused before it wrote anything
      {settled, {"apply", "3"}, true},
      {settled, {"defaults"}, true},
      {kFreshWindows7, {"status"}, true},  // the probes make a key
      {"Windows Registry Editor Version 5.00\n", {"status"}, true},
  };
  const std::string file = File("m.reg");
  for (const Case& c : cases) {
    Write(file, c.before);
    std::vector<std::string> args = {"--registry", file};
    args.insert(args.end(), c.command.begin(), c.command.end());
    Run(args);
    const std::string after = ReadWholeFile(file);
    // A difference in any byte counts as a rewrite, since the settled text keeps LF line ends and
    // comments that the canonical form would change.
    EXPECT_EQ(after != c.before, c.rewritten) << ::testing::PrintToString(c.command);
    if (c.rewritten) {
      // A rewritten file is in canonical form: loading and saving it again changes nothing.
      EXPECT_EQ(SaveSnapshot(LoadSnapshot(after)), after);
    }
    EXPECT_EQ(Names(), std::vector<std::string>{"m.reg"});
  }
  // Applying what is in force already changes nothing either.
  Write(file, settled);
  Run({"--registry", file, "apply", "3"});
  // The canonical form has no such comment line, so a rewrite would drop it. The unchanged text
  // shows that applying row 3, already in force, wrote nothing.
  const std::string marked = ReadWholeFile(file) + "; mine\r\n";
  Write(file, marked);
  EXPECT_EQ(Run({"--registry", file, "apply", "menu-delay"}).code, 0);
  EXPECT_EQ(ReadWholeFile(file), marked);
}

TEST_F(Cli, TheRegistryEditorsOwnFilesAreReadAndWrittenBackInTheirEncoding) {
  struct Case {
    const char* name;
    std::string_view bytes;
    RegistryFileEncoding encoding;
  };
  // Each file holds the registry editor's own export in one of its two Unicode encodings.
  // config.reg also holds a section under a root the tool does not work on, which must be kept.
  const Case cases[] = {
      {"utf16.reg", kRegeditExportUtf16Le, RegistryFileEncoding::Utf16LeWithMark},
      {"utf8.reg", kRegeditExportUtf8, RegistryFileEncoding::Utf8WithMark},
      {"config.reg", kRegeditExportOtherRoot, RegistryFileEncoding::Utf16LeWithMark},
  };
  for (const Case& c : cases) {
    const std::string file = File(c.name);
    Write(file, c.bytes);
    // Parsed from the decoded text before any command runs, so the kept sections can be compared
    // afterwards.
    const SnapshotDocument before = LoadSnapshotDocument(DecodeRegistryFile(c.bytes).text);
    const Result system = Run({"--registry", file, "system"});
    EXPECT_EQ(system.code, 0) << system.err;
    // system only reads, so the file keeps its exact bytes, byte-order mark included.
    EXPECT_EQ(ReadWholeFile(file), c.bytes) << c.name;

    const Result apply = Run({"--registry", file, "apply", "all"});
    EXPECT_EQ(apply.code, 0) << apply.err;
    EXPECT_EQ(apply.out, Rows("xxxxxxxxxxxxxx"));
    const RegistryFileText after = DecodeRegistryFile(ReadWholeFile(file));
    // The file is written back in the same encoding it was read in.
    EXPECT_EQ(after.encoding, c.encoding) << c.name;
    const SnapshotDocument written = LoadSnapshotDocument(after.text);
    // What was there stays, the kept sections last and untouched.
    EXPECT_EQ(written.kept_sections, before.kept_sections) << c.name;
    // Saving the parsed document reproduces the decoded text, so the written text is canonical.
    EXPECT_EQ(SaveSnapshotDocument(written), after.text) << c.name;
    EXPECT_NE(after.text.find("[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n"),
              std::string::npos);
  }
  // The kept section is the registry editor's, as it wrote it.
  EXPECT_NE(DecodeRegistryFile(ReadWholeFile(File("config.reg")))
                .text.find("\r\n\r\n[HKEY_CURRENT_CONFIG\\Software\\Fonts]\r\n"
                           "\"FIXEDFON.FON\"=\"vgafix.fon\"\r\n"),
            std::string::npos);
  // Text with bytes above 0x7F from the export must survive the decode and re-encode unchanged.
  const std::string text = DecodeRegistryFile(ReadWholeFile(File("utf16.reg"))).text;
  EXPECT_NE(text.find("[HKEY_CURRENT_USER\\Software\\QuillmarkExport\\Caf\xe9]\r\n"
                      "\"Price\"=\"5 \x80 (\x8a)\"\r\n"),
            std::string::npos);

  const std::string unknown = File("unknown.reg");
  // A UTF-16 file holding a character the code page cannot represent is refused. The error names
  // the file, the line and the character, and the exit code is 1.
  Write(unknown, std::string("\xff\xfeW\0\n\0\x00\x01", 8));
  const Result refused = Run({"--registry", unknown, "status"});
  EXPECT_EQ(refused.code, 1);
  EXPECT_EQ(refused.err, "error: " + unknown +
                             ": line 2: the character U+0100 has no place in the Windows-1252 "
                             "code page\n");
}

TEST_F(Cli, AFaultySnapshotIsReportedAndLeftAsItWas) {
  const std::string file = File("faulty.reg");
  const std::string faulty =
      "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\k]\n\"v\"=nonsense\n";
  Write(file, faulty);
  const Result status = Run({"--registry", file, "status"});
  EXPECT_EQ(status.code, 1);
  EXPECT_EQ(status.out, "");
  EXPECT_EQ(
      status.err,
      "error: " + file + ": line 3: expected \"text\", dword:, hex:, hex(N): or - after \"=\"\n");
  EXPECT_EQ(ReadWholeFile(file), faulty);
  EXPECT_EQ(Names(), std::vector<std::string>{"faulty.reg"});
}

TEST_F(Cli, ExportWritesTheRestoreFileOrSaysWhyNotAfterItsName) {
  const std::string file = File("RestoreFromTewaks.reg");
  // export needs no registry: it writes a fixed restore file of 1414 bytes, and a second export
  // replaces a longer file whole rather than writing over its start.
  const Result exported = Run({"export", file});
  EXPECT_EQ(exported.code, 0) << exported.err;
  EXPECT_EQ(exported.out, "");
  const std::string written = ReadWholeFile(file);
  EXPECT_EQ(written.size(), 1414u);
  EXPECT_EQ(written.rfind("Windows Registry Editor Version 5.00\r\n\r\n;Created by", 0), 0u);
  Write(file, std::string(5000, 'x'));
  EXPECT_EQ(Run({"export", file}).code, 0);
  EXPECT_EQ(ReadWholeFile(file), written);

  const std::string nowhere = File("no such folder/r.reg");
  const Result refused = Run({"export", nowhere});
  EXPECT_EQ(refused.code, 1);
  // The message follows the file name. A missing folder gives "Invalid filename.", and the folder
  // itself, File(""), gives "File access denied."; neither case leaves a file.
  EXPECT_EQ(refused.err, "error: " + nowhere + ": Invalid filename.\n");
  const Result folder = Run({"export", File("")});
  EXPECT_EQ(folder.code, 1);
  EXPECT_EQ(folder.err, "error: " + File("") + ": File access denied.\n");
  EXPECT_EQ(Names(), std::vector<std::string>{"RestoreFromTewaks.reg"});
}

TEST_F(Cli, SystemShowsWhatTheGateSeesOfASimulatedWindows7) {
  const std::string ultimate = File("ultimate.reg");
  Write(ultimate, kFreshWindows7);
  // What the gate is shown of the fixture's simulated system: the OS name is empty, and the last
  // line gives the gate's answer.
  const std::string expected =
      "major version: 6\nminor version: 1\nbuild number: 7601\nplatform: 2\nOS name: \n"
      "edition: Ultimate\nWOW64: no\nprocessor architecture: 0\ngate: ";
  Result system = Run({"--registry", ultimate, "system"});
  EXPECT_EQ(system.code, 0) << system.err;
  EXPECT_EQ(system.out, expected + "passes\n");

  const std::string professional = File("professional.reg");
  Write(professional, std::string(kFreshWindows7) +
                          "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion]\n"
                          "\"EditionID\"=\"Professional\"\n");
  system = Run({"--registry", professional, "system"});
  EXPECT_EQ(system.code, 0);
  // With EditionID "Professional", the edition line is empty and the gate refuses, yet system
  // still exits with 0.
  EXPECT_NE(system.out.find("edition: \n"), std::string::npos);
  EXPECT_NE(system.out.find("gate: refuses\n"), std::string::npos);

  const std::string broken = File("broken.reg");
  Write(broken,
        "Windows Registry Editor Version 5.00\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion]\n"
        "\"EditionID\"=dword:1\n");
  // A dword EditionID is a data-type error, so system fails with exit code 1 and reports it on
  // stderr.
  system = Run({"--registry", broken, "system"});
  EXPECT_EQ(system.code, 1);
  EXPECT_EQ(system.err, "error: Invalid data type for 'EditionID'\n");
}

// The fixture as a person writes it: LF line ends, comments, not the canonical form.
std::string ByHand(const char* fixture) {
  // Drops every CR and adds a comment, so the text is not canonical and any rewrite of the file
  // would change it.
  std::string text = fixture;
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  return text + "; written by hand\n";
}

// The backup of the fresh system, named as taken at "T".
std::string FreshBackup() {
  MemoryRegistry fresh = LoadSnapshot(kFreshWindows7);
  return BackupScript(fresh, "T");
}

TEST_F(Cli, PlanPrintsWhatTheCommandWouldDoAndTouchesNoFile) {
  struct Case {
    std::vector<std::string> plan;
    std::vector<std::string> real;
  };
  // Each plan is paired with the command it previews, covering apply with chosen rows, with "none"
  // and with "all", as well as defaults.
  const Case cases[] = {
      {{"plan", "0,3,7,13"}, {"apply", "0,3,7,13"}},
      {{"plan", "none"}, {"apply", "none"}},
      {{"plan", "all"}, {"apply", "all"}},
      {{"plan", "defaults"}, {"defaults"}},
  };
  int failed = 0;
  // Two fixtures, four cases, and runs with and without --user give sixteen plan-and-command
  // pairs.
  for (const char* fixture : {kFreshWindows7, kOddTweaks}) {
    for (const Case& c : cases) {
      for (const std::vector<std::string>& profile :
           {std::vector<std::string>{}, std::vector<std::string>{"--user"}}) {
        // The plan, then the real command, on the same file: the plan must leave it untouched.
        const std::string file = File("system.reg");
        Write(file, ByHand(fixture));
        // Comparing the write time as well as the bytes shows that plan did not even write the
        // same content back.
        const auto written = fs::last_write_time(file);
        std::vector<std::string> plan = c.plan;
        std::vector<std::string> real = c.real;
        for (auto* args : {&plan, &real}) {
          args->insert(args->end(), profile.begin(), profile.end());
          args->insert(args->end(), {"--registry", file});
        }
        SCOPED_TRACE(::testing::PrintToString(plan));
        const Result planned = Run(plan);
        EXPECT_EQ(ReadWholeFile(file), ByHand(fixture));
        EXPECT_EQ(fs::last_write_time(file), written);
        const Result applied = Run(real);
        std::string lines;
        // The plan's stdout must equal the difference lines between the file before and after the
        // real command, followed by that command's own stdout; stderr and exit code must match
        // too.
        for (const std::string& line :
             RegistryDifference(LoadSnapshot(ByHand(fixture)), LoadSnapshot(ReadWholeFile(file)))) {
          lines += line + "\n";
        }
        EXPECT_EQ(planned.out, lines + applied.out);
        EXPECT_EQ(planned.err, applied.err);
        EXPECT_EQ(planned.code, applied.code);
        if (applied.code != 0) ++failed;
      }
    }
  }
  // More than two of the real commands must fail, so the comparison also covers plans of failing
  // commands.
  EXPECT_GT(failed, 2);
}

TEST_F(Cli, BackupWritesTheScriptOnlyOrSaysWhyNotAsTheExportWould) {
  const std::string snapshot = File("system.reg");
  Write(snapshot, ByHand(kFreshWindows7));
  const std::string backup = File("backup.reg");
  const Result taken = Run({"--registry", snapshot, "backup", backup});
  EXPECT_EQ(taken.code, 0) << taken.err;
  EXPECT_EQ(taken.out, "");
  const std::string written = ReadWholeFile(backup);
  const std::string expected = FreshBackup();
  // The same script but for the moment it names.
  const std::size_t time = written.find("taken ") + 6;
  EXPECT_EQ(written.substr(0, time) + written.substr(written.find(".\r\n", time)),
            expected.substr(0, time) + expected.substr(expected.find(".\r\n", time)));
  // Taking a backup leaves the snapshot exactly as it was, hand-written form included.
  EXPECT_EQ(ReadWholeFile(snapshot), ByHand(kFreshWindows7));

  // Bad targets say what the export says of them, and nothing is left behind.
  fs::create_directories(File("a folder"));
  struct Case {
    std::string file;
    const char* message;
  };
  // The bad targets are a missing folder, an existing folder and a 260-character name. backup,
  // script and export each give the same message for them and leave no file.
  for (const Case& c : {Case{File("no such folder/b.reg"), "Invalid filename."},
                        Case{File("a folder"), "File access denied."},
                        Case{File(std::string(260, 'n').c_str()), "Invalid filename."}}) {
    const std::string error = "error: " + c.file + ": " + c.message + "\n";
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"--registry", snapshot, "backup", c.file},
          std::vector<std::string>{"script", "all", c.file},
          std::vector<std::string>{"export", c.file}}) {
      const Result refused = Run(command);
      SCOPED_TRACE(::testing::PrintToString(command));
      EXPECT_EQ(refused.code, 1);
      EXPECT_EQ(refused.err, error);
      EXPECT_EQ(refused.out, "");
    }
  }
  // Names come back sorted; only the folder made above and the two files from the successful
  // backup remain.
  EXPECT_EQ(Names(), (std::vector<std::string>{"a folder", "backup.reg", "system.reg"}));
}

TEST_F(Cli, ABackupBeforeTheCommandComesFirstAndWhenItFailsNothingChanges) {
  const std::string snapshot = File("system.reg");
  Write(snapshot, ByHand(kFreshWindows7));
  const std::string backup = File("before-apply.reg");
  // The backup is taken before the apply, so it holds MenuShowDelay as 400, the value from before
  // row 3 changed it.
  const Result applied = Run({"--registry", snapshot, "apply", "3", "--backup", backup});
  EXPECT_EQ(applied.code, 0) << applied.err;
  EXPECT_EQ(applied.out, Rows("...x.........."));
  EXPECT_NE(ReadWholeFile(backup).find("\"MenuShowDelay\"=\"400\""), std::string::npos);
  MemoryRegistry restored = LoadSnapshot(ReadWholeFile(snapshot));
  // Running the backup on the changed snapshot must bring back the fresh state, shown by its
  // backup matching the fresh one taken with the same "T".
  ApplyRegistryScript(restored, ReadWholeFile(backup));
  EXPECT_EQ(BackupScript(restored, "T"), FreshBackup());

  // When the backup cannot be written, the command stops: exit code 1, no rows on stdout, and the
  // snapshot keeps its hand-written text.
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"apply", "all"}, std::vector<std::string>{"defaults"}}) {
    Write(snapshot, ByHand(kFreshWindows7));
    std::vector<std::string> args = command;
    const std::string nowhere = File("no such folder/b.reg");
    args.insert(args.end(), {"--registry", snapshot, "--backup", nowhere});
    const Result refused = Run(args);
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "error: " + nowhere + ": Invalid filename.\n");
    EXPECT_EQ(ReadWholeFile(snapshot), ByHand(kFreshWindows7));
  }
}

TEST_F(Cli, ScriptWritesTheDeploymentScriptWithoutAnyRegistry) {
  struct Case {
    std::vector<std::string> part;
    ScriptPart expected;
  };
  for (const Case& c :
       {Case{{}, ScriptPart::Whole}, Case{{"--part", "machine"}, ScriptPart::Machine},
        Case{{"--part", "user"}, ScriptPart::User}}) {
    const std::string script = File("deploy.reg");
    // Rows 0, 3 and 13 give the boxes "x..x.........x"; --part selects the machine or user part,
    // and without it the whole script is written.
    std::vector<std::string> args{"script", "0,3,13", script};
    args.insert(args.end(), c.part.begin(), c.part.end());
    const Result written = Run(args);  // no snapshot and, here, no live registry either
    EXPECT_EQ(written.code, 0) << written.err;
    EXPECT_EQ(written.out, "");
    EXPECT_EQ(ReadWholeFile(script), DeploymentScript("x..x.........x", c.expected));
  }
  // Given a snapshot, it does not even read it.
  const Result ignoring = Run({"--registry", File("unread.reg"), "script", "none", File("n.reg")});
  EXPECT_EQ(ignoring.code, 0);
  EXPECT_FALSE(fs::exists(File("unread.reg")));
  // A file that is there is replaced whole.
  const std::string script = File("deploy.reg");
  Write(script, std::string(50000, 'x'));
  EXPECT_EQ(Run({"script", "none", script}).code, 0);
  EXPECT_EQ(ReadWholeFile(script), DeploymentScript("..............", ScriptPart::Whole));
}

TEST_F(Cli, ImportWritesARegistryScriptIntoASnapshotAsTheRegistryEditorImportsIt) {
  const std::string state =
      "Windows Registry Editor Version 5.00\r\n\r\n"
      "[HKEY_CLASSES_ROOT\\*\\shell\\runas\\command]\r\n@=\"x\"\r\n\r\n"
      "[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n\"MenuShowDelay\"=\"400\"\r\n"
      "\"Wallpaper\"=\"keep.bmp\"\r\n\"AutoEndTasks\"=\"0\"\r\n\r\n";
  // The script deletes the runas key, changes MenuShowDelay, deletes AutoEndTasks, adds a dword
  // value and creates a new key under HKEY_LOCAL_MACHINE\SOFTWARE.
  const std::string script =
      "Windows Registry Editor Version 5.00\r\n\r\n"
      "[-HKEY_CLASSES_ROOT\\*\\shell\\runas]\r\n\r\n"
      "[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n\"MenuShowDelay\"=\"8\"\r\n"
      "\"AutoEndTasks\"=-\r\n\"Caf\xe9\"=dword:00000001\r\n\r\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quill]\r\n@=hex(2):25,56,00\r\n\r\n";
  // Deleting runas leaves its parent shell key, and Wallpaper, which the script does not name,
  // stays. Going through LoadSnapshot and SaveSnapshot gives the canonical text the import should
  // write.
  const std::string expected = SaveSnapshot(
      LoadSnapshot("Windows Registry Editor Version 5.00\r\n\r\n"
                   "[HKEY_CLASSES_ROOT\\*\\shell]\r\n\r\n"
                   "[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n\"MenuShowDelay\"=\"8\"\r\n"
                   "\"Wallpaper\"=\"keep.bmp\"\r\n\"Caf\xe9\"=dword:00000001\r\n\r\n"
                   "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quill]\r\n@=hex(2):25,56,00\r\n\r\n"));
  // Difference lines mark removals with "-", additions with "+" and changes with "~" plus the old
  // value. A deleted key lists its subkey too, and the new key's missing parent SOFTWARE is listed
  // as added before it.
  const std::vector<std::string> planned = {
      "- [HKEY_CLASSES_ROOT\\*\\shell\\runas]",
      "- [HKEY_CLASSES_ROOT\\*\\shell\\runas\\command]",
      "- [HKEY_CURRENT_USER\\Control Panel\\Desktop] \"AutoEndTasks\" (was \"0\")",
      "+ [HKEY_CURRENT_USER\\Control Panel\\Desktop] \"Caf\xe9\"=dword:00000001",
      "~ [HKEY_CURRENT_USER\\Control Panel\\Desktop] \"MenuShowDelay\"=\"8\" (was \"400\")",
      "+ [HKEY_LOCAL_MACHINE\\SOFTWARE]",
      "+ [HKEY_LOCAL_MACHINE\\SOFTWARE\\Quill]",
      "+ [HKEY_LOCAL_MACHINE\\SOFTWARE\\Quill] @=hex(2):25,56,00",
  };
  std::string plan_lines;
  for (const std::string& line : planned) plan_lines += line + "\n";
  // Every encoding the registry editor writes.
  for (RegistryFileEncoding encoding :
       {RegistryFileEncoding::CodePage, RegistryFileEncoding::Utf8WithMark,
        RegistryFileEncoding::Utf16LeWithMark}) {
    const std::string file = File("state.reg");
    const std::string imported = File("import.reg");
    Write(file, state);
    Write(imported, EncodeRegistryFile(script, encoding));
    // plan import prints the lines and leaves the state file as it was; the real import then
    // prints nothing and writes the expected text.
    const Result plan = Run({"--registry", file, "plan", "import", imported});
    EXPECT_EQ(plan.code, 0) << plan.err;
    EXPECT_EQ(plan.out, plan_lines);
    EXPECT_EQ(ReadWholeFile(file), state);
    const Result import = Run({"--registry", file, "import", imported});
    EXPECT_EQ(import.code, 0) << import.err;
    EXPECT_EQ(import.out, "");
    EXPECT_EQ(import.err, "");
    EXPECT_EQ(ReadWholeFile(file), expected);
  }
}

TEST_F(Cli, AnImportThatCannotBeDoneWholeChangesNothing) {
  const std::string file = File("state.reg");
  const std::string state =
      "Windows Registry Editor Version 5.00\r\n\r\n"
      "[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n\"MenuShowDelay\"=\"400\"\r\n\r\n";
  const std::string imported = File("import.reg");
  struct Case {
    const char* what;
    std::string script;
    std::vector<std::string> options;
    std::string error;
  };
  const std::string header = "Windows Registry Editor Version 5.00\n\n";
  const std::string first =
      "[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n\"MenuShowDelay\"=\"8\"\n";
  const Case cases[] = {
      {"a key below HKEY_USERS",
       header + first + "[HKEY_USERS\\S-1-5-18\\X]\n\"v\"=\"x\"\n",
       {},
       imported + ": line 5: keys below HKEY_USERS are not worked on: only those below "
                  "HKEY_CLASSES_ROOT, HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE"},
      {"a faulty line",
       header + first + "\"v\"=nonsense\n",
       {},
       imported + ": line 5: expected \"text\", dword:, hex:, hex(N): or - after \"=\""},
      {"a change refused where it comes",
       header + first + "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quill]\n\"v\"=\"x\"\n",
       {"--user"},
       imported +
           ": line 5: cannot create HKEY_LOCAL_MACHINE\\SOFTWARE\\Quill (error 5); nothing was "
           "imported"},
  };
  for (const Case& c : cases) {
    Write(file, state);
    Write(imported, c.script);
    // import and plan import must refuse in the same way, with the same exit code, output and
    // message.
    for (const char* command : {"import", "plan"}) {
      std::vector<std::string> args = {"--registry", file};
      args.insert(args.end(), c.options.begin(), c.options.end());
      // Putting "plan" before "import" makes the command "plan import FILE".
      if (std::string(command) == "plan") args.push_back("plan");
      args.insert(args.end(), {"import", imported});
      const Result run = Run(args);
      EXPECT_EQ(run.code, 1) << c.what;
      EXPECT_EQ(run.out, "") << c.what;
      EXPECT_EQ(run.err, "error: " + c.error + "\n") << c.what << " " << command;
      EXPECT_EQ(ReadWholeFile(file), state) << c.what;
    }
  }
  // An import file that is not there is reported with its name and the reason, with exit code 1.
  const Result missing = Run({"--registry", file, "import", File("missing.reg")});
  EXPECT_EQ(missing.code, 1);
  EXPECT_EQ(missing.err,
            "error: " + File("missing.reg") + ": cannot be read (there is no such file)\n");
  // Only the state and import files remain, so neither a failed import nor a plan leaves another
  // file.
  EXPECT_EQ(Names(), (std::vector<std::string>{"import.reg", "state.reg"}));
}

}  // namespace
}  // namespace quillmark::testing
