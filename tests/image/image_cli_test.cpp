// quillmark-cli --image on installations grown from registry scripts: the same commands over a
// registry snapshot of the state a profile sees print the same and leave the same registry, the
// hives read back by regfexport; the profiles, the merged classes, the control sets, the default
// profile, all profiles, the way back, and what is refused with nothing written.
#include <gtest/gtest.h>
#include <hivex.h>

#include <unistd.h>
#include <algorithm>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "core/ascii_case.h"
#include "image/installation_folder.h"
#include "regfile/registry_script.h"
#include "support/files.h"
#include "support/fixtures.h"
#include "support/hive_files.h"
#include "support/hive_records.h"

namespace quillmark::testing {
namespace {

namespace fs = std::filesystem;

struct ImageRun {
  int code;
  std::string out;
  std::string err;
  friend bool operator==(const ImageRun&, const ImageRun&) = default;
  friend void PrintTo(const ImageRun& run, std::ostream* os) {
    *os << "exit " << run.code << "\n--- out\n" << run.out << "--- err\n" << run.err;
  }
};

ImageRun RunQuillmarkCli(std::vector<std::string> args) {
  std::ostringstream out, err;
  const int code = RunCli(args, out, err);
  return {code, out.str(), err.str()};
}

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
    return RunQuillmarkCli(args);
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
      const ImageRun expected = RunQuillmarkCli(on_snapshot);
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

}  // namespace
}  // namespace quillmark::testing
