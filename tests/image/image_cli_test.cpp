// quillmark-cli --image on installations grown from registry scripts: the same commands over a
// registry snapshot of the state a profile sees print the same and leave the same registry, the
// hives read back by regfexport; the profiles, the merged classes, the control sets, the default
// profile, all profiles, the way back, and what is refused with nothing written.
#include <gtest/gtest.h>
#include <hivex.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/ascii_case.h"
#include "core/failure_classes.h"
#include "fileio/file_api.h"
#include "image/installation_folder.h"
#include "image/windows_installation.h"
#include "regfile/registry_script.h"
#include "support/command_orders.h"
#include "support/files.h"
#include "support/fixtures.h"
#include "support/hive_files.h"
#include "support/hive_records.h"
#include "support/hive_values.h"
#include "tweaks/engine_command.h"
#include "tweaks/headless_tweak_list.h"

namespace quillmark::testing {
namespace {

namespace fs = std::filesystem;

using ImageRun = CommandResult;

// Every file below a folder with its bytes: what a refused command must leave alone, and what
// shows a file left behind.
std::map<std::string, std::string> FilesBelow(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) {
      files[fs::relative(entry.path(), root).string()] = ReadWholeFile(entry.path());
    }
  }
  return files;
}

void Replace(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
    text.replace(at, from.size(), to);
  }
}

// The records of one hive below a prefix, with the parts a view shows elsewhere left out.
std::vector<std::string> RecordsBelow(const std::vector<std::string>& records,
                                      const std::string& prefix, bool inside) {
  std::vector<std::string> kept;
  for (const std::string& record : records) {
    const std::string path = record.substr(2, record.find('\t') - 2);
    const bool below =
        EqualsNoCase(path, prefix) || (path.size() > prefix.size() && path[prefix.size()] == '\\' &&
                                       EqualsNoCase(path.substr(0, prefix.size()), prefix));
    if (below == inside) kept.push_back(record);
  }
  return kept;
}

std::string PathOf(const std::string& record) {
  std::string path = record.substr(2, record.find('\t') - 2);
  for (char& c : path) c = static_cast<char>(AsciiUpper(static_cast<unsigned char>(c)));
  return path;
}

// The merged classes of two trees' records, by the documents' rules: every key of either, a key
// both have with the user's values only.
std::vector<std::string> MergedRecords(const std::vector<std::string>& machine,
                                       const std::vector<std::string>& user) {
  std::map<std::string, std::vector<std::string>> by_key;  // a key's line, then its values
  std::map<std::string, bool> user_has;
  for (const auto* tree : {&user, &machine}) {
    for (const std::string& record : *tree) {
      const std::string key = PathOf(record);
      const bool from_user = tree == &user;
      if (record[0] == 'K') {
        if (!by_key.contains(key)) by_key[key].push_back(record);
        if (from_user) user_has[key] = true;
      } else if (from_user || !user_has[key]) {
        by_key[key].push_back(record);
      }
    }
  }
  std::vector<std::string> merged;
  for (const auto& [key, records] : by_key)
    merged.insert(merged.end(), records.begin(), records.end());
  return merged;
}

// Sorted, without the roots themselves, which a hive's root stands for and a snapshot leaves out.
std::vector<std::string> Sorted(std::vector<std::string> records) {
  std::erase_if(records, [](const std::string& record) {
    return record == "K HKEY_CLASSES_ROOT" || record == "K HKEY_CURRENT_USER" ||
           record == "K HKEY_LOCAL_MACHINE";
  });
  std::sort(records.begin(), records.end());
  return records;
}

// The records only one side has, for a failure's message.
std::string Difference(const std::vector<std::string>& got,
                       const std::vector<std::string>& wanted) {
  std::string text;
  for (const std::string& record : got) {
    if (std::find(wanted.begin(), wanted.end(), record) == wanted.end())
      text += "+ " + record + "\n";
  }
  for (const std::string& record : wanted) {
    if (std::find(got.begin(), got.end(), record) == got.end()) text += "- " + record + "\n";
  }
  return text;
}

// An installation per test, copied from one grown once.
class ImageCli : public ::testing::Test {
 protected:
  static void TearDownTestSuite() {
    if (!grown_.empty()) fs::remove_all(grown_);
  }

  void SetUp() override {
    if (grown_.empty()) {
      grown_ = fs::temp_directory_path() / ("quillmark-image-grown-" + std::to_string(::getpid()));
      fs::remove_all(grown_);
      MakeInstallation(grown_, StandardInstallationHives());
    }
    folder_ = FreshTestFolder("quillmark-image-cli-");
    fs::copy(grown_, Root(), fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(folder_); }

  static void Write(const std::string& path, std::string_view text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  fs::path Root() const { return folder_ / "volume"; }
  std::string Dir() const { return Root().string(); }
  std::string File(const char* name) const { return (folder_ / name).string(); }

  ImageRun Image(const std::string& profile, std::vector<std::string> command) {
    std::vector<std::string> args = {"--image", Dir()};
    if (!profile.empty()) args.insert(args.end(), {"--profile", profile});
    args.insert(args.end(), command.begin(), command.end());
    return RunCommand(args);
  }

  // A hive's records by regfexport, and as "X" records what it does not show exactly, by hivex.
  std::vector<std::string> HiveRecords(const char* hive, const std::string& root) {
    std::vector<std::string> records = ExportedRecords(ExportHive(Root() / hive), root);
    hive_h* opened = hivex_open((Root() / hive).c_str(), 0);
    EXPECT_NE(opened, nullptr) << hive;
    if (opened == nullptr) return records;
    std::vector<std::string> exact;
    ShortValues(opened, hivex_root(opened), root, exact);
    hivex_close(opened);
    for (const std::string& line : exact) records.push_back("X " + line);
    return records;
  }

  // The registry the profile sees, read back from the hives by regfexport as records: the
  // control set in its place, and the classes merged here.
  std::vector<std::string> ViewRecords(const char* user_hive, const char* classes_hive) {
    const std::string machine = "HKEY_LOCAL_MACHINE";
    std::vector<std::string> software = HiveRecords(kSoftwareHive, machine + "\\SOFTWARE");
    std::vector<std::string> system = HiveRecords(kSystemHive, machine + "\\SYSTEM");
    std::vector<std::string> view = RecordsBelow(software, machine + "\\SOFTWARE\\Classes", false);
    const std::string current_set = machine + "\\SYSTEM\\ControlSet002";
    for (const std::string& record : RecordsBelow(system, current_set, false)) {
      view.push_back(record);
    }
    for (std::string record : RecordsBelow(system, current_set, true)) {
      Replace(record, current_set, machine + "\\SYSTEM\\CurrentControlSet");
      view.push_back(record);
    }
    for (const std::string& record : HiveRecords(user_hive, "HKEY_CURRENT_USER")) {
      view.push_back(record);
    }
    std::vector<std::string> machine_classes;
    for (std::string record : RecordsBelow(software, machine + "\\SOFTWARE\\Classes", true)) {
      Replace(record, machine + "\\SOFTWARE\\Classes", "HKEY_CLASSES_ROOT");
      machine_classes.push_back(record);
    }
    const std::vector<std::string> user_classes =
        classes_hive != nullptr ? HiveRecords(classes_hive, "HKEY_CLASSES_ROOT")
                                : std::vector<std::string>{};
    for (const std::string& record : MergedRecords(machine_classes, user_classes)) {
      view.push_back(record);
    }
    return Sorted(view);
  }

  // The same view of a registry snapshot, as the hives would hold it.
  static std::vector<std::string> SnapshotRecords(const std::string& file) {
    const MemoryRegistry registry = LoadSnapshot(ReadWholeFile(file));
    std::vector<std::string> records;
    for (RootKey root : kRootKeys) {
      MemoryRecords(registry.Root(root), std::string(RootName(root)), records);
      std::vector<std::string> exact;
      MemoryShortValues(registry.Root(root), std::string(RootName(root)), exact);
      for (const std::string& line : exact) records.push_back("X " + line);
    }
    const std::string machine = "HKEY_LOCAL_MACHINE";
    records = RecordsBelow(records, machine + "\\SOFTWARE\\Classes", false);
    records = RecordsBelow(records, machine + "\\SYSTEM\\ControlSet002", false);
    records = RecordsBelow(records, "HKEY_CURRENT_USER\\Software\\Classes", false);
    return Sorted(records);
  }

  inline static fs::path grown_;
  fs::path folder_;
};

struct ProfileHives {
  const char* who;
  const char* user;
  const char* classes;
};
constexpr ProfileHives kProfileHives[] = {
    {"alice", kAliceUser, kAliceClasses},
    {"bob", kBobUser, nullptr},
    {"default", kDefaultUser, nullptr},
};

TEST_F(ImageCli, EveryCommandDoesOnAnImageWhatItDoesOnASnapshotOfTheSameState) {
  const InstallationHives hives = StandardInstallationHives();
  const std::vector<std::vector<std::string>> commands = {{"status"},
                                                          {"apply", "0,3,7"},
                                                          {"apply", "none"},
                                                          {"apply", "all"},
                                                          {"defaults"},
                                                          {"plan", "2,9,13"},
                                                          {"plan", "defaults"},
                                                          {"backup", "@BACKUP@"},
                                                          {"import", "@SCRIPT@"},
                                                          {"plan", "import", "@SCRIPT@"}};
  Write(File("odd.reg"), kOddTweaks);
  for (const ProfileHives& profile : kProfileHives) {
    for (const std::vector<std::string>& command : commands) {
      SCOPED_TRACE(std::string(profile.who) + ": " + command[0] + " " + command.back());
      fs::remove_all(Root());
      fs::copy(grown_, Root(), fs::copy_options::recursive);
      const std::string snapshot = File("view.reg");
      Write(snapshot, ProfileView(hives, profile.user, profile.classes ? profile.classes : "",
                                  "ControlSet002"));
      const auto args = [&](const char* backup) {
        std::vector<std::string> filled = command;
        for (std::string& word : filled) {
          if (word == "@BACKUP@") word = File(backup);
          if (word == "@SCRIPT@") word = File("odd.reg");
        }
        return filled;
      };
      std::vector<std::string> on_snapshot = {"--registry", snapshot};
      for (const std::string& word : args("snapshot-backup.reg")) on_snapshot.push_back(word);
      const std::map<std::string, std::string> before = FilesBelow(Root());

      ImageRun image = Image(profile.who, args("image-backup.reg"));
      const ImageRun expected = RunCommand(on_snapshot);
      Replace(image.out, "--image " + Dir() + " --profile " + profile.who,
              "--registry " + snapshot);
      EXPECT_EQ(image, expected);

      const bool changes =
          command[0] == "apply" || command[0] == "defaults" || command[0] == "import";
      if (changes) {
        const std::vector<std::string> view = ViewRecords(profile.user, profile.classes);
        const std::vector<std::string> wanted = SnapshotRecords(snapshot);
        EXPECT_EQ(view, wanted) << Difference(view, wanted);
      } else {
        EXPECT_EQ(FilesBelow(Root()), before);  // nothing written, nothing left beside
      }
      if (command[0] == "backup") {
        std::string backup = ReadWholeFile(File("image-backup.reg"));
        std::string from_snapshot = ReadWholeFile(File("snapshot-backup.reg"));
        // The moment it was taken is the one line that may differ.
        const auto without_time = [](std::string& text) {
          text.erase(text.find("; Backup by Quillmark"),
                     text.find('\n', text.find("; Backup")) - text.find("; Backup by Quillmark"));
        };
        without_time(backup);
        without_time(from_snapshot);
        EXPECT_EQ(backup, from_snapshot);
      }
      if (::testing::Test::HasFailure()) return;
    }
  }
}

// A value's line as regfexport shows it, or that the key or value is not there.
std::string ValueIn(const std::vector<std::string>& records, const std::string& key,
                    const std::string& name) {
  bool key_there = false;
  for (const std::string& record : records) {
    if (record == "K " + key) key_there = true;
    if (record.rfind("V " + key + "\t" + name + "\t", 0) == 0) {
      return record.substr(record.rfind('\t') + 1);
    }
  }
  return key_there ? "no value" : "no key";
}

TEST_F(ImageCli, ProfilesListsTheAccountsWithTheirHivesAndThenTheDefaultProfile) {
  const ImageRun listed = Image("", {"profiles"});
  EXPECT_EQ(listed.code, 0) << listed.err;
  EXPECT_EQ(listed.err, "");
  EXPECT_EQ(listed.out, "alice\t" + std::string(kAliceSid) + "\t" + Dir() +
                            "/Users/alice\tNTUSER.DAT: yes\tUsrClass.dat: yes\n"
                            "Bob\t" +
                            kBobSid + "\t" + Dir() +
                            "/Users/bob\tNTUSER.DAT: yes\tUsrClass.dat: no\n"
                            "default\t-\t" +
                            Dir() + "/Users/Default\tNTUSER.DAT: yes\tUsrClass.dat: no\n");
  const ImageRun json = Image("", {"profiles", "--json"});
  EXPECT_EQ(json.code, 0);
  EXPECT_EQ(json.out,
            "{\n  \"profiles\": [\n"
            "    {\"name\": \"alice\", \"sid\": \"" +
                std::string(kAliceSid) +
                "\", \"profile_path\": \"C:\\\\Users\\\\alice\", \"folder\": \"" + Dir() +
                "/Users/alice\", \"ntuser_dat\": true, \"usrclass_dat\": true},\n"
                "    {\"name\": \"Bob\", \"sid\": \"" +
                kBobSid +
                "\", \"profile_path\": \"%SystemDrive%\\\\Users\\\\Bob\", \"folder\": \"" + Dir() +
                "/Users/bob\", \"ntuser_dat\": true, \"usrclass_dat\": false},\n"
                "    {\"name\": \"default\", \"sid\": null, \"profile_path\": "
                "\"%SystemDrive%\\\\Users\\\\Default\", \"folder\": \"" +
                Dir() +
                "/Users/Default\", \"ntuser_dat\": true, \"usrclass_dat\": false}\n  ]\n}\n");

  // A profile on another drive, and one whose folder has no hive, are listed as such.
  GrowHive(Root() / kSoftwareHive,
           "[\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList\\S-1-5-21-9-9-9-1005]\n"
           "\"ProfileImagePath\"=hex(1):44,00,3a,00,5c,00,55,00,5c,00,63,00,00,00\n\n"
           "[\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList\\S-1-5-21-9-9-9-1006]\n"
           "\"ProfileImagePath\"=hex(1):43,00,3a,00,5c,00,55,00,73,00,65,00,72,00,73,00,5c,00,"
           "50,00,75,00,62,00,6c,00,69,00,63,00,00,00\n\n");
  const std::string out = Image("", {"profiles"}).out;
  EXPECT_NE(out.find("c\tS-1-5-21-9-9-9-1005\tnot on this volume: D:\\U\\c\tNTUSER.DAT: no\t"
                     "UsrClass.dat: no\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("Public\tS-1-5-21-9-9-9-1006\t" + Dir() +
                     "/Users/Public\tNTUSER.DAT: no\tUsrClass.dat: no\n"),
            std::string::npos)
      << out;
}

TEST_F(ImageCli, AProfileIsNeededAndOneTheImageHasWithNothingWritten) {
  const std::map<std::string, std::string> before = FilesBelow(Root());
  const std::string choices =
      "alice (" + std::string(kAliceSid) + "), Bob (" + kBobSid + "), default or all";
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const Case cases[] = {
      {{"apply", "all"}, "with --image this command needs --profile WHO, one of: " + choices},
      {{"--profile", "carol", "apply", "all"},
       "no profile carol in this installation; give one of: " + choices},
      {{"--profile", "S-1-5-18", "status"},
       "no profile S-1-5-18 in this installation; give one of: " + choices},
      {{"--profile", ".DEFAULT", "defaults"},
       "no profile .DEFAULT in this installation; give one of: " + choices},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--image", Dir()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ImageRun run = RunCommand(args);
    EXPECT_EQ(run.code, 2) << c.error;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "error: " + c.error + "\nsee quillmark-cli --help\n");
  }
  // By name (in any case) or SID.
  EXPECT_EQ(Image("BOB", {"status"}).code, 0);
  EXPECT_EQ(Image(kAliceSid, {"status"}).code, 0);
  EXPECT_EQ(FilesBelow(Root()), before);
}

TEST_F(ImageCli, TheMergedClassesAreReadAndWrittenAsTheDocumentsSay) {
  // alice's UsrClass.dat holds "Copy To": her row reads ticked, bob's does not.
  EXPECT_EQ(Image("alice", {"status"}).out.substr(0, 4), "0 [x");
  EXPECT_EQ(Image("bob", {"status"}).out.substr(0, 4), "0 [ ");
  const std::string copy_to =
      "HKEY_CLASSES_ROOT\\AllFilesystemObjects\\shellex\\"
      "ContextMenuHandlers\\Copy To";
  const std::string move_to =
      "HKEY_CLASSES_ROOT\\AllFilesystemObjects\\shellex\\"
      "ContextMenuHandlers\\Move To";
  // Unticked, both keys are kept with an empty value: the value of alice's key goes to her key,
  // and the key she lacks is made in her tree too, below her ContextMenuHandlers.
  ASSERT_EQ(Image("alice", {"apply", "none"}).code, 0);
  const std::vector<std::string> users = HiveRecords(kAliceClasses, "HKEY_CLASSES_ROOT");
  EXPECT_EQ(ValueIn(users, copy_to, ""), "");
  EXPECT_EQ(ValueIn(users, move_to, ""), "");
  const std::string machine_move_to =
      "HKEY_CLASSES_ROOT\\Classes\\AllFilesystemObjects\\"
      "shellex\\ContextMenuHandlers\\Move To";
  EXPECT_EQ(ValueIn(HiveRecords(kSoftwareHive, "HKEY_CLASSES_ROOT"), machine_move_to, ""),
            "no key");
  // A key below keys only the machine's tree has is made there: "Open With Notepad".
  ASSERT_EQ(Image("alice", {"apply", "10"}).code, 0);
  EXPECT_EQ(ValueIn(HiveRecords(kSoftwareHive, "HKEY_CLASSES_ROOT"),
                    "HKEY_CLASSES_ROOT\\Classes\\*\\shell\\Open With Notepad\\command", ""),
            "NOTEPAD.EXE %V");
  EXPECT_EQ(ValueIn(HiveRecords(kAliceClasses, "HKEY_CLASSES_ROOT"),
                    "HKEY_CLASSES_ROOT\\*\\shell\\Open With Notepad\\command", ""),
            "no key");
  // Defaults removes both keys: from the trees that had them, so that the view has neither.
  ASSERT_EQ(Image("alice", {"defaults"}).code, 0);
  EXPECT_EQ(ValueIn(HiveRecords(kAliceClasses, "HKEY_CLASSES_ROOT"), copy_to, ""), "no key");
  EXPECT_EQ(ValueIn(HiveRecords(kAliceClasses, "HKEY_CLASSES_ROOT"), move_to, ""), "no key");
  EXPECT_EQ(Image("alice", {"status"}).out.substr(0, 4), "0 [ ");
  // HKEY_CURRENT_USER\Software\Classes is her UsrClass.dat, and shows through the view.
  Write(File("classes.reg"),
        "Windows Registry Editor Version 5.00\n\n"
        "[HKEY_CURRENT_USER\\Software\\Classes\\.quill]\n@=\"quillfile\"\n");
  ASSERT_EQ(Image("alice", {"import", File("classes.reg")}).code, 0);
  EXPECT_EQ(
      ValueIn(HiveRecords(kAliceClasses, "HKEY_CLASSES_ROOT"), "HKEY_CLASSES_ROOT\\.quill", ""),
      "quillfile");
  EXPECT_EQ(ValueIn(HiveRecords(kAliceUser, "HKEY_CURRENT_USER"),
                    "HKEY_CURRENT_USER\\Software\\Classes\\.quill", ""),
            "no key");
  // Her other class key stays hers.
  EXPECT_EQ(ValueIn(HiveRecords(kAliceClasses, "HKEY_CLASSES_ROOT"),
                    "HKEY_CLASSES_ROOT\\Directory\\shell\\alice verb", ""),
            "hers");
}

TEST_F(ImageCli, CurrentControlSetIsTheSetSelectCurrentNames) {
  const ImageRun plan = Image("alice", {"plan", "2"});
  EXPECT_NE(plan.out.find("~ [HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control] "
                          "\"WaitToKillServiceTimeout\"=\"2000\" (was \"12000\")"),
            std::string::npos)
      << plan.out;
  const std::vector<std::string> before = HiveRecords(kSystemHive, "SYSTEM");
  ASSERT_EQ(Image("alice", {"apply", "2"}).code, 0);
  const std::vector<std::string> after = HiveRecords(kSystemHive, "SYSTEM");
  EXPECT_EQ(ValueIn(after, "SYSTEM\\ControlSet002\\Control", "WaitToKillServiceTimeout"), "2000");
  EXPECT_EQ(RecordsBelow(after, "SYSTEM\\ControlSet001", true),
            RecordsBelow(before, "SYSTEM\\ControlSet001", true));
}

TEST_F(ImageCli, TheDefaultProfileIsUsersDefaultAndNeverTheSystemsDefaultHive) {
  const std::string system_default = ReadWholeFile(Root() / kDefaultHive);
  const std::string alice = ReadWholeFile(Root() / kAliceUser);
  const ImageRun applied = Image("default", {"apply", "3,12"});
  EXPECT_EQ(applied.code, 0) << applied.err;
  const std::vector<std::string> user = HiveRecords(kDefaultUser, "HKEY_CURRENT_USER");
  EXPECT_EQ(ValueIn(user, "HKEY_CURRENT_USER\\Control Panel\\Desktop", "MenuShowDelay"), "8");
  EXPECT_EQ(ValueIn(user, "HKEY_CURRENT_USER\\Control Panel\\Mouse", "MouseHoverTime"), "50");
  EXPECT_EQ(ReadWholeFile(Root() / kDefaultHive), system_default);
  EXPECT_EQ(ReadWholeFile(Root() / kAliceUser), alice);
  for (const char* who : {"all", "default"}) {
    Image(who, {"defaults"});
    EXPECT_EQ(ReadWholeFile(Root() / kDefaultHive), system_default) << who;
  }
}

TEST_F(ImageCli, AllProfilesRunInTurnAndThenTheDefaultTheMachineWrittenOnce) {
  const std::string software = ReadWholeFile(Root() / kSoftwareHive);
  const ImageRun run = Image("all", {"apply", "3"});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // A heading before each profile's rows, in the order of the list, the default last.
  const std::size_t alice = run.out.find("profile alice (" + std::string(kAliceSid) + "):\n0 [ ]");
  const std::size_t bob = run.out.find("profile Bob (" + std::string(kBobSid) + "):\n0 [ ]");
  const std::size_t last = run.out.find("profile default:\n0 [ ]");
  EXPECT_NE(alice, std::string::npos) << run.out;
  EXPECT_LT(alice, bob) << run.out;
  EXPECT_LT(bob, last) << run.out;
  EXPECT_NE(last, std::string::npos) << run.out;
  for (const char* user : {kAliceUser, kBobUser, kDefaultUser}) {
    EXPECT_EQ(ValueIn(HiveRecords(user, "HKEY_CURRENT_USER"),
                      "HKEY_CURRENT_USER\\Control Panel\\Desktop", "MenuShowDelay"),
              "8")
        << user;
  }
  EXPECT_NE(ReadWholeFile(Root() / kSoftwareHive), software);
  EXPECT_EQ(ValueIn(HiveRecords(kSoftwareHive, "SOFTWARE"),
                    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System", "EnableLUA"),
            "1");

  // With --json, an object for each profile, in one list.
  const ImageRun json = Image("all", {"status", "--json"});
  EXPECT_EQ(json.code, 0);
  EXPECT_EQ(json.out.rfind("[\n{\n  \"profile\": \"alice\",\n  \"sid\": \"" +
                               std::string(kAliceSid) + "\",\n  \"rows\": [\n",
                           0),
            0u)
      << json.out;
  EXPECT_NE(json.out.find("}\n,\n{\n  \"profile\": \"default\",\n  \"sid\": null,\n"),
            std::string::npos)
      << json.out;
  EXPECT_EQ(json.out.substr(json.out.size() - 4), "}\n]\n");
}

TEST_F(ImageCli, AFailingProfileStopsTheOnesAfterItAndWhatWasDoneIsWritten) {
  // Defaults needs the Explorer policies key, which the default profile lacks: the users are
  // done, the default profile stops where the engine stops, as on any registry.
  const ImageRun run = Image("all", {"defaults"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "error: profile default: Failed to set data for 'NoLowDiskSpaceChecks'\n");
  EXPECT_NE(run.out.find("profile default:\nnot read back: the command stopped at its failure; "
                         "the check boxes as the window shows them now:\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("what the registry holds now: quillmark-cli --image " + Dir() +
                         " --profile default status\n"),
            std::string::npos);
  EXPECT_EQ(ValueIn(HiveRecords(kDefaultUser, "HKEY_CURRENT_USER"),
                    "HKEY_CURRENT_USER\\Control Panel\\Desktop", "MenuShowDelay"),
            "400");
  // A profile after the one that failed is not run: the default profile first, then the users.
  GrowHive(Root() / kBobUser, "[\\Control Panel\\Desktop]\n\"AutoEndTasks\"=dword:00000001\n\n");
  const ImageRun stopped = Image("all", {"status"});
  EXPECT_EQ(stopped.code, 1);
  EXPECT_EQ(stopped.err, "error: profile Bob (" + std::string(kBobSid) +
                             "): Invalid data type for 'AutoEndTasks'\n");
  EXPECT_NE(stopped.out.find("profile default:\nnot run: the command stopped at the failure of a "
                             "profile before this one\n"),
            std::string::npos)
      << stopped.out;
}

TEST_F(ImageCli, TheWayBackIsTheBackupImported) {
  for (const char* who : {"alice", "all"}) {
    SCOPED_TRACE(who);
    fs::remove_all(Root());
    fs::copy(grown_, Root(), fs::copy_options::recursive);
    std::map<std::string, std::vector<std::string>> before;
    for (const char* hive :
         {kSoftwareHive, kSystemHive, kAliceUser, kAliceClasses, kBobUser, kDefaultUser}) {
      before[hive] = Sorted(HiveRecords(hive, "ROOT"));
    }
    const ImageRun applied = Image(who, {"apply", "all", "--backup", File("before.reg")});
    ASSERT_EQ(applied.code, 0) << applied.err;
    std::vector<std::string> backups = {File("before.reg")};
    if (std::string(who) == "all") {
      backups = {File("before-alice.reg"), File("before-Bob.reg"), File("before-default.reg")};
    }
    const std::vector<std::string> profiles =
        std::string(who) == "all" ? std::vector<std::string>{"alice", "Bob", "default"}
                                  : std::vector<std::string>{"alice"};
    for (std::size_t i = 0; i < backups.size(); ++i) {
      const ImageRun imported = Image(profiles[i], {"import", backups[i]});
      EXPECT_EQ(imported.code, 0) << imported.err;
      EXPECT_EQ(imported.out, "");
    }
    for (const auto& [hive, records] : before) {
      // The tweaks' keys and values are as they were; a key that held none of the tweaks'
      // values before stays, empty, as the backup says it will.
      std::vector<std::string> after = Sorted(HiveRecords(hive.c_str(), "ROOT"));
      // Keys new since, with no value at or below them: the empty keys the backup leaves.
      std::vector<std::string> values;
      for (const std::string& record : after) {
        if (record[0] != 'K') values.push_back(record.substr(2, record.find('\t') - 2) + "\\");
      }
      std::erase_if(after, [&](const std::string& record) {
        const std::string key = record.substr(2) + "\\";
        return record[0] == 'K' &&
               std::find(records.begin(), records.end(), record) == records.end() &&
               std::none_of(values.begin(), values.end(),
                            [&](const std::string& path) { return path.rfind(key, 0) == 0; });
      });
      EXPECT_EQ(after, records) << hive << "\n" << Difference(after, records);
    }
  }
}

// A hive's base block changed in place: a word at an offset, the checksum put right again.
void SetHiveWord(const fs::path& hive, std::size_t offset, std::uint32_t word) {
  Patch(hive, offset, LittleEndian(word));
  FixChecksum(hive);
}

TEST_F(ImageCli, WhatCannotBeWrittenSafelyIsRefusedWithNothingWritten) {
  const std::string hibernated =
      Dir() +
      ": this Windows is hibernated (hiberfil.sys): it would resume with the registry it "
      "holds in memory and write that over any change, so nothing is changed; start it "
      "and shut it down fully first";
  const std::string alice_user = (Root() / kAliceUser).string();
  const std::string system = (Root() / kSystemHive).string();
  const std::string unclean =
      alice_user +
      ": the hive was not shut down cleanly, and its transaction logs may hold "
      "changes that have not reached it, so it is not written; start that Windows "
      "and shut it down cleanly first";
  const std::string warned = "warning: " + alice_user +
                             ": the hive was not shut down cleanly: its transaction logs may hold "
                             "changes that have not reached it, so what it shows may be out of "
                             "date\n";
  Write(File("import.reg"),
        "Windows Registry Editor Version 5.00\n\n"
        "[HKEY_CURRENT_USER\\Control Panel\\Mouse]\n\"MouseHoverTime\"=\"9\"\n");
  struct Case {
    const char* what;
    std::function<void()> damage;
    std::vector<std::string> args;
    std::string err;  // whole, or its start where the rows' pointer follows
  };
  const std::vector<Case> cases = {
      {"hibernated, apply",
       [&] {
         Write((Root() / "HiberFil.sys").string(), std::string("HIBR") + std::string(60, '\0'));
       },
       {"--profile", "alice", "apply", "all"},
       "error: " + hibernated + "\n"},
      {"hibernated, defaults for all",
       [&] { Write((Root() / "hiberfil.sys").string(), "hibr...."); },
       {"--profile", "all", "defaults"},
       "error: " + hibernated + "\n"},
      {"hibernated, import",
       [&] { Write((Root() / "hiberfil.sys").string(), "hIbR...."); },
       {"--profile", "bob", "import", File("import.reg")},
       "error: " + hibernated + "\n"},
      {"hibernated, plan",
       [&] { Write((Root() / "hiberfil.sys").string(), "hibr...."); },
       {"--profile", "bob", "plan", "all"},
       "error: " + hibernated + "\n"},
      {"not shut down cleanly, apply",
       [&] { SetHiveWord(Root() / kAliceUser, 8, 7); },
       {"--profile", "alice", "apply", "3"},
       warned + "error: " + unclean + "\n"},
      {"not shut down cleanly, plan",
       [&] { SetHiveWord(Root() / kAliceUser, 8, 7); },
       {"--profile", "alice", "plan", "3"},
       warned + "error: " + unclean + "\n"},
      {"not shut down cleanly, import",
       [&] { SetHiveWord(Root() / kAliceUser, 8, 7); },
       {"--profile", "all", "import", File("import.reg")},
       warned + "error: " + unclean + "\n"},
      {"no Select\\Current",
       [&] {
         MakeHive(Root() / kSystemHive,
                  "[\\ControlSet001]\n\n[\\ControlSet001\\Control]\n\"x\"=dword:00000001\n\n");
       },
       {"--profile", "alice", "status"},
       "error: " + system +
           ": Select\\Current is missing or not a number, so which control set is the current "
           "one cannot be told\n"},
      {"Select\\Current names a set that is missing",
       [&] { GrowHive(Root() / kSystemHive, "[\\Select]\n\"Current\"=dword:00000003\n\n"); },
       {"--profile", "alice", "apply", "2"},
       "error: " + system +
           ": ControlSet003, the current control set as Select\\Current names it, is missing\n"},
      {"a profile without NTUSER.DAT",
       [&] { fs::remove(Root() / kBobUser); },
       {"--profile", "bob", "apply", "all"},
       "error: " + Dir() + ": the profile Bob (" + kBobSid + ") has no NTUSER.DAT in " + Dir() +
           "/Users/bob\n"},
      {"all profiles, one without NTUSER.DAT",
       [&] { fs::remove(Root() / kBobUser); },
       {"--profile", "all", "apply", "all"},
       "error: " + Dir() + ": the profile Bob (" + kBobSid + ") has no NTUSER.DAT in " + Dir() +
           "/Users/bob\n"},
      {"a read-only hive",
       [&] {
         fs::permissions(Root() / kSoftwareHive, fs::perms::owner_read | fs::perms::group_read);
       },
       {"--profile", "alice", "apply", "all"},
       "error: " + (Root() / kSoftwareHive).string() +
           ": not writable (it is read-only, or you may not write it), and the command would "
           "change it\n"},
      {"no installation",
       [&] { fs::remove(Root() / kSoftwareHive); },
       {"--profile", "alice", "status"},
       "error: " + Dir() +
           ": no Windows installation to work on: Windows/System32/config/SOFTWARE is missing "
           "(give the folder that holds Windows and Users)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(Root());
    fs::copy(grown_, Root(), fs::copy_options::recursive);
    c.damage();
    const std::map<std::string, std::string> before = FilesBelow(Root());
    std::vector<std::string> args = {"--image", Dir()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ImageRun run = RunCommand(args);
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(FilesBelow(Root()), before);
  }
  // Reading a hibernated or unclean installation is allowed, with a warning.
  fs::remove_all(Root());
  fs::copy(grown_, Root(), fs::copy_options::recursive);
  Write((Root() / "hiberfil.sys").string(), "hibr");
  SetHiveWord(Root() / kAliceUser, 8, 7);
  const ImageRun status = Image("alice", {"status"});
  EXPECT_EQ(status.code, 0);
  EXPECT_EQ(status.err, "warning: " + Dir() +
                            ": this Windows is hibernated (hiberfil.sys): the registry it holds in "
                            "memory may differ from its hives, so what they show may be out of "
                            "date\n" +
                            warned);
  // A hiberfil.sys that no longer says "hibr" is one Windows resumed from or cleared.
  Write((Root() / "hiberfil.sys").string(), std::string(8, '\0'));
  EXPECT_EQ(Image("bob", {"apply", "3"}).code, 0);
}

// Runs the command line in a child process whose files may grow to room bytes at most, as on a
// disk that fills up there: its exit status and error output.
ImageRun RunWithRoom(const std::vector<std::string>& args, rlim_t room) {
  int answer[2];
  if (::pipe(answer) != 0) return {-1, "", "no pipe"};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(answer[0]);
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{room, RLIM_INFINITY};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const ImageRun run = RunCommand(args);
    const std::string message = std::to_string(run.code) + "\n" + run.err;
    [[maybe_unused]] const ssize_t sent = ::write(answer[1], message.data(), message.size());
    ::_exit(0);
  }
  ::close(answer[1]);
  std::string message;
  char block[512];
  for (ssize_t got; (got = ::read(answer[0], block, sizeof block)) > 0;) {
    message.append(block, static_cast<std::size_t>(got));
  }
  ::close(answer[0]);
  ::waitpid(child, nullptr, 0);
  const std::size_t end = message.find('\n');
  return {std::stoi(message.substr(0, end)), "", message.substr(end + 1)};
}

TEST_F(ImageCli, ADiskFullAtTheSecondHiveLeavesEveryHiveAsItWas) {
  // SYSTEM, written second, made larger than SOFTWARE, written first.
  std::string filler = "[\\ControlSet001\\Filler]\n";
  for (int i = 0; i < 40; ++i) {
    filler += "\"v" + std::to_string(i) + "\"=hex:" + std::string(1000 * 3 - 1, '0') + "\n";
  }
  for (std::size_t at = filler.find("=hex:") + 5; at < filler.size();) {
    const std::size_t end = filler.find('\n', at);
    for (std::size_t i = at + 2; i < end; i += 3) filler[i] = ',';
    at = filler.find("=hex:", end);
    at = at == std::string::npos ? filler.size() : at + 5;
  }
  GrowHive(Root() / kSystemHive, filler + "\n");
  const std::vector<std::string> args = {"--image", Dir(), "--profile", "alice", "apply", "all"};
  // How large the first hive grows when written, found on a copy.
  const fs::path trial = folder_ / "trial";
  fs::copy(Root(), trial, fs::copy_options::recursive);
  std::vector<std::string> trial_args = args;
  trial_args[1] = trial.string();
  ASSERT_EQ(RunCommand(trial_args).code, 0);
  const rlim_t room = fs::file_size(trial / kSoftwareHive);
  ASSERT_GT(fs::file_size(trial / kSystemHive), room);

  const std::map<std::string, std::string> before = FilesBelow(Root());
  const ImageRun run = RunWithRoom(args, room);
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err.rfind("error: " + (Root() / kSystemHive).string() +
                              ": the changed registry could not be written (",
                          0),
            0u)
      << run.err;
  EXPECT_EQ(FilesBelow(Root()), before);  // every hive as it was, and nothing beside them
}

// The system's file calls, a rename refused for one file.
class RenameRefused final : public FileApi {
 public:
  explicit RenameRefused(std::string refused) : refused_(std::move(refused)) {}
  Handle OpenExisting(const char* name) override { return files_.OpenExisting(name); }
  Handle CreateNew(const char* name, const char* like) override {
    return files_.CreateNew(name, like);
  }
  Kind FileKind(Handle file) override { return files_.FileKind(file); }
  bool Write(Handle file, const void* data, std::uint32_t size, std::uint32_t* written) override {
    return files_.Write(file, data, size, written);
  }
  bool Flush(Handle file) override { return files_.Flush(file); }
  bool Close(Handle file) override { return files_.Close(file); }
  bool Replace(const char* from, const char* to) override {
    if (refused_ == to) {
      refusing_ = true;
      return false;
    }
    return files_.Replace(from, to);
  }
  bool SyncFolder(const char* name) override { return files_.SyncFolder(name); }
  bool Remove(const char* name) override { return files_.Remove(name); }
  std::uint32_t LastError() override {
    return std::exchange(refusing_, false) ? kAccessDenied : files_.LastError();
  }

 private:
  FileApi& files_ = SystemFiles();
  std::string refused_;
  bool refusing_ = false;
};

TEST_F(ImageCli, ARenameRefusedAfterOthersSaysWhichHivesHoldTheChangesAndTheWayBack) {
  const std::map<std::string, std::string> before = FilesBelow(Root());
  const std::string system = (Root() / kSystemHive).string();
  RenameRefused files(system);
  std::string message;
  {
    WindowsInstallation image(Dir(), HiveRegistry::Use::Change,
                              {&files, &SystemExtendedAttributes()});
    RegistryApi& alice = image.RegistryOf(image.Profiles().front());
    HeadlessTweakList list;
    ASSERT_EQ(RunEngineCommand(
                  alice, EngineCommand{EngineCommand::Kind::Apply, std::string(14, 'x')}, list),
              std::nullopt);
    try {
      image.Commit("The way back: import before.reg.");
    } catch (const Exception& failure) {
      message = failure.Message();
    }
  }
  EXPECT_EQ(message, system +
                         ": the changed registry could not be written (File access denied); the "
                         "file is as it was; these hives were replaced already and hold the "
                         "command's changes: " +
                         (Root() / kSoftwareHive).string() + ". The way back: import before.reg.");
  const std::map<std::string, std::string> after = FilesBelow(Root());
  EXPECT_NE(after.at(kSoftwareHive), before.at(kSoftwareHive));
  for (const char* untouched : {kSystemHive, kAliceUser, kAliceClasses}) {
    EXPECT_EQ(after.at(untouched), before.at(untouched)) << untouched;
  }
  EXPECT_EQ(after.size(), before.size());  // no fresh file left beside any hive
}

TEST_F(ImageCli, EveryHiveIsHeldForTheWholeCommandAndASecondCommandWaits) {
  const std::vector<const char*> hives = {kSoftwareHive, kSystemHive, kAliceUser, kAliceClasses};
  {
    WindowsInstallation image(Dir(), HiveRegistry::Use::Change);
    image.RegistryOf(image.Profiles().front());
    for (const char* hive : hives) {
      const int other = ::open((Root() / hive).c_str(), O_RDONLY);
      ASSERT_GE(other, 0) << hive;
      EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0) << hive;
      ::close(other);
    }
  }
  // While another holds SOFTWARE, a command on the installation waits, then runs.
  const int held = ::open((Root() / kSoftwareHive).c_str(), O_RDONLY);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  const std::string alice_before = ReadWholeFile(Root() / kAliceUser);
  const pid_t child = ::fork();
  if (child == 0) {
    ::_exit(RunCommand({"--image", Dir(), "--profile", "alice", "apply", "3"}).code);
  }
  ::usleep(300 * 1000);
  int status = 0;
  EXPECT_EQ(::waitpid(child, &status, WNOHANG), 0) << "the second command did not wait";
  EXPECT_EQ(ReadWholeFile(Root() / kAliceUser), alice_before);
  ::flock(held, LOCK_UN);
  ::close(held);
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_NE(ReadWholeFile(Root() / kAliceUser), alice_before);
}

TEST_F(ImageCli, SystemTellsWhatTheInstallationIsAndWhetherTheProgramWouldRunThere) {
  const ImageRun seven = Image("", {"system"});
  EXPECT_EQ(seven.code, 0);
  EXPECT_EQ(seven.out,
            "ProductName: Windows 7 Ultimate\nCurrentVersion: 6.1\nCurrentBuildNumber: 7601\n"
            "EditionID: Ultimate\nPROCESSOR_ARCHITECTURE: x86\nmajor version: 6\n"
            "minor version: 1\nbuild number: 7601\nplatform: 2\nOS name: \nedition: Ultimate\n"
            "WOW64: no\nprocessor architecture: 0\ngate: passes\n");
  GrowHive(Root() / kSoftwareHive,
           "[\\Microsoft\\Windows NT\\CurrentVersion]\n"
           "\"CurrentBuildNumber\"=hex(1):37,00,36,00,30,00,30,00,00,00\n\n");
  GrowHive(Root() / kSystemHive,
           "[\\ControlSet002\\Control\\Session Manager\\Environment]\n"
           "\"PROCESSOR_ARCHITECTURE\"=hex(1):41,00,4d,00,44,00,36,00,34,00,00,00\n\n");
  const ImageRun sixty_four = Image("", {"system"});
  EXPECT_EQ(sixty_four.code, 0);
  EXPECT_EQ(sixty_four.out,
            "ProductName: Windows 7 Ultimate\nCurrentVersion: 6.1\nCurrentBuildNumber: 7600\n"
            "EditionID: Ultimate\nPROCESSOR_ARCHITECTURE: AMD64\nmajor version: 6\n"
            "minor version: 1\nbuild number: 7600\nplatform: 2\nOS name: \nedition: \n"
            "WOW64: yes\nprocessor architecture: 9\ngate: refuses\n");
}

TEST_F(ImageCli, ProfilesOfOneFolderAreOneRegistryAndNoBackupGoesOverAHive) {
  // Windows leaves a SID's ".bak" copy naming the same folder: both are listed, the hives are
  // held once, and the command is done once for them.
  GrowHive(Root() / kSoftwareHive,
           "[\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList\\" + std::string(kAliceSid) +
               ".bak]\n\"ProfileImagePath\"=hex(1):43,00,3a,00,5c,00,55,00,73,00,65,00,72,00,73,"
               "00,5c,00,61,00,6c,00,69,00,63,00,65,00,00,00\n\n");
  const ImageRun run = Image("all", {"apply", "3"});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_NE(
      run.out.find("profile alice (" + std::string(kAliceSid) +
                   ".bak):\nthe same hives as those of the profile alice (" + kAliceSid + ")\n"),
      std::string::npos)
      << run.out;
  EXPECT_EQ(ValueIn(HiveRecords(kAliceUser, "HKEY_CURRENT_USER"),
                    "HKEY_CURRENT_USER\\Control Panel\\Desktop", "MenuShowDelay"),
            "8");

  const std::map<std::string, std::string> before = FilesBelow(Root());
  const std::string hive = (Root() / kAliceUser).string();
  const ImageRun over = Image(kAliceSid, {"apply", "all", "--backup", hive});
  EXPECT_EQ(over.code, 1);
  EXPECT_EQ(over.err, "error: " + hive +
                          ": one of the installation's hives: no backup is written over it, and "
                          "nothing was changed\n");
  EXPECT_EQ(FilesBelow(Root()), before);
}

}  // namespace
}  // namespace quillmark::testing
