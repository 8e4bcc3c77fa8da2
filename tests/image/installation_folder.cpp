/*
 * Builds test installations: a registry script for each hive file of a Windows folder, the hive
 * files made from those scripts, and the registry view a profile mounted from them is expected to
 * show. StandardInstallationHives maps each hive's relative path to a script, much of it copied
 * from the fresh Windows 7 fixture by FreshTree, and MakeInstallation writes those scripts out as
 * hives. ProfileView rebuilds the expected view from the same scripts: each hive's tree under its
 * mount point, plus HKEY_CLASSES_ROOT merged by Merge from the machine and user classes.
 */
#include "image/installation_folder.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/ascii_case.h"
#include "regfile/registry_script.h"
#include "registry/key_path.h"
#include "stores/registry_reading.h"
#include "support/fixtures.h"
#include "support/hive_files.h"
#include "support/hive_records.h"

namespace quillmark::testing {

namespace {

using Key = MemoryRegistry::Key;

// Every script here uses CRLF line ends and starts with this header and a blank line.
constexpr const char* kHeader = "Windows Registry Editor Version 5.00\r\n\r\n";

// A tree of the fresh Windows 7 fixture, its root named prefix.
std::string FreshTree(RootKey root, const std::vector<std::string>& below,
                      const std::string& prefix) {
  // Const and parsed once on the first call, then shared by every later call.
  static const MemoryRegistry fresh = LoadSnapshot(kFreshWindows7);
  const Key* key = FindKey(fresh, root, below);
  // A missing key fails the test but lets it go on; the tree then adds nothing and the result is
  // empty.
  EXPECT_NE(key, nullptr) << JoinKeyNames(below);
  std::string out;
  if (key != nullptr) AppendKeyTree(out, *key, prefix);
  return out;
}

// The merged view of two trees by the documents' rules, written out on its own: every key of
// either tree; a key both have shows the user's values; subkeys come from both.
void Merge(const Key* machine, const Key* user, const std::string& path, std::string& out) {
  AppendScriptLine(out, KeyLine(path));
  // When the user has the key, its values replace the machine's wholesale, even if it has none: a
  // machine .txt with @="txtfile" and a valueless user .txt merge to a .txt with no values.
  for (const auto& [name, value] : (user != nullptr ? user : machine)->values) {
    AppendValueLine(out, name, value);
  }
  AppendScriptLine(out, "");
  std::vector<std::string> names;
  // User names go first, and a machine name matching one case-insensitively is dropped, so user
  // Directory and machine directory give one entry spelled Directory.
  for (const Key* tree : {user, machine}) {
    if (tree == nullptr) continue;
    for (const auto& sub : tree->subkeys) {
      bool known = false;
      for (const std::string& name : names) known |= EqualsNoCase(name, sub->name);
      if (!known) names.push_back(sub->name);
    }
  }
  const auto child = [](const Key* tree, const std::string& name) -> const Key* {
    if (tree == nullptr) return nullptr;
    for (const auto& sub : tree->subkeys) {
      if (EqualsNoCase(sub->name, name)) return sub.get();
    }
    return nullptr;
  };
  for (const std::string& name : names) {
    // A name found on one side only passes null for the other, so values and subkeys below it come
    // from the side that has it.
    Merge(child(machine, name), child(user, name), path + "\\" + name, out);
  }
}

}  // namespace

InstallationHives StandardInstallationHives() {
  const std::string lm = "HKEY_LOCAL_MACHINE";
  const std::string profile_list =
      "[HKEY_LOCAL_MACHINE\\Microsoft\\Windows NT\\CurrentVersion]\r\n"
      "\"SystemRoot\"=\"C:\\\\Windows\"\r\n\r\n"
      "[HKEY_LOCAL_MACHINE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList]\r\n"
      "\"ProfilesDirectory\"=hex(2):25,53,79,73,74,65,6d,44,72,69,76,65,25,5c,55,73,65,72,73,00\r\n"
      "\"Default\"=hex(2):25,53,79,73,74,65,6d,44,72,69,76,65,25,5c,55,73,65,72,73,5c,44,65,66,"
      "61,75,6c,74,00\r\n\r\n"
      "[HKEY_LOCAL_MACHINE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList\\S-1-5-18]\r\n"
      "\"ProfileImagePath\"=\"%systemroot%\\\\system32\\\\config\\\\systemprofile\"\r\n\r\n"
      "[HKEY_LOCAL_MACHINE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList\\S-1-5-19]\r\n"
      "\"ProfileImagePath\"=\"C:\\\\Windows\\\\ServiceProfiles\\\\LocalService\"\r\n\r\n"
      "[HKEY_LOCAL_MACHINE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList\\S-1-5-20]\r\n"
      "\"ProfileImagePath\"=\"C:\\\\Windows\\\\ServiceProfiles\\\\NetworkService\"\r\n\r\n"
      "[HKEY_LOCAL_MACHINE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList\\" +
      std::string(kAliceSid) +
      "]\r\n\"ProfileImagePath\"=\"C:\\\\Users\\\\alice\"\r\n\r\n"
      "[HKEY_LOCAL_MACHINE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList\\" +
      std::string(kBobSid) +
      "]\r\n\"ProfileImagePath\"=hex(2):25,53,79,73,74,65,6d,44,72,69,76,65,25,5c,55,73,65,72,73,"
      "5c,42,6f,62,00\r\n\r\n";
  // Every script roots its hive at HKEY_LOCAL_MACHINE, which MakeInstallation reads back as the
  // hive's top key.
  InstallationHives hives;
  // The fresh machine SOFTWARE tree, then the fresh HKEY_CLASSES_ROOT renamed to Classes, then the
  // profile list keyed by each account's SID.
  hives[kSoftwareHive] = kHeader + FreshTree(RootKey::LocalMachine, {"SOFTWARE"}, lm) +
                         FreshTree(RootKey::ClassesRoot, {}, lm + "\\Classes") + profile_list;
  // ControlSet002 carries the fresh fixture's whole current control set while ControlSet001 holds
  // only a few values, so the two sets differ.
  hives[kSystemHive] =
      std::string(kHeader) + "[HKEY_LOCAL_MACHINE\\Select]\r\n\"Current\"=dword:00000002\r\n" +
      "\"Default\"=dword:00000002\r\n\"LastKnownGood\"=dword:00000001\r\n\r\n" +
      "[HKEY_LOCAL_MACHINE\\ControlSet001\\Control]\r\n"
      "\"WaitToKillServiceTimeout\"=\"20000\"\r\n\r\n" +
      "[HKEY_LOCAL_MACHINE\\ControlSet001\\Control\\Session Manager\\Environment]\r\n"
      "\"PROCESSOR_ARCHITECTURE\"=\"x86\"\r\n\r\n" +
      "[HKEY_LOCAL_MACHINE\\ControlSet001\\Control\\ProductOptions]\r\n"
      "\"ProductType\"=\"WinNT\"\r\n\r\n" +
      FreshTree(RootKey::LocalMachine, {"SYSTEM", "CurrentControlSet"}, lm + "\\ControlSet002") +
      "[HKEY_LOCAL_MACHINE\\ControlSet002\\Control\\Session Manager\\Environment]\r\n"
      "\"PROCESSOR_ARCHITECTURE\"=\"x86\"\r\n\r\n"
      "[HKEY_LOCAL_MACHINE\\ControlSet002\\Control\\ProductOptions]\r\n"
      "\"ProductType\"=\"WinNT\"\r\n\r\n";
  hives[kDefaultHive] = std::string(kHeader) +
                        "[HKEY_LOCAL_MACHINE\\Control Panel\\Desktop]\r\n"
                        "\"MenuShowDelay\"=\"111\"\r\n\r\n";
  hives[kAliceUser] = kHeader + FreshTree(RootKey::CurrentUser, {}, lm);
  hives[kAliceClasses] =
      std::string(kHeader) +
      "[HKEY_LOCAL_MACHINE\\AllFilesystemObjects\\shellex\\ContextMenuHandlers\\Copy To]\r\n"
      "@=\"{C2FBB630-2971-11D1-A18C-00C04FD75D13}\"\r\n\r\n"
      "[HKEY_LOCAL_MACHINE\\Directory\\shell\\alice verb]\r\n@=\"hers\"\r\n\r\n";
  // Desktop is written again after the fresh tree with MenuShowDelay 8, against the default hive's
  // 111.
  hives[kBobUser] = kHeader + FreshTree(RootKey::CurrentUser, {}, lm) +
                    "[HKEY_LOCAL_MACHINE\\Control Panel\\Desktop]\r\n"
                    "\"MenuShowDelay\"=\"8\"\r\n\r\n";
  // The default user's hive holds only the fresh Control Panel tree.
  hives[kDefaultUser] =
      kHeader + FreshTree(RootKey::CurrentUser, {"Control Panel"}, lm + "\\Control Panel");
  return hives;
}

void MakeInstallation(const std::filesystem::path& root, const InstallationHives& hives) {
  for (const auto& [relative, script] : hives) {
    const std::filesystem::path path = root / relative;
    std::filesystem::create_directories(path.parent_path());
    // Only the parsed script's HKEY_LOCAL_MACHINE root becomes the hive's content.
    MakeHive(path, HiveScript(LoadSnapshot(script).Root(RootKey::LocalMachine)));
  }
  // Users\Public is made as an empty folder beside the hives.
  std::filesystem::create_directories(root / "Users" / "Public");
}

std::string HiveTreeScript(const std::string& hive_script, const std::string& prefix,
                           const std::string& below) {
  const MemoryRegistry hive = LoadSnapshot(hive_script);
  // A below that names no key in the hive yields an empty string, not a failure.
  const Key* key = FindKey(hive, RootKey::LocalMachine, KeyNames(below));
  std::string out;
  if (key != nullptr) AppendKeyTree(out, *key, prefix);
  return out;
}

std::string ProfileView(const InstallationHives& hives, const std::string& user_hive,
                        const std::string& classes_hive, const std::string& current_set) {
  const std::string& software = hives.at(kSoftwareHive);
  const std::string& system = hives.at(kSystemHive);
  std::string view = kHeader;
  view += HiveTreeScript(software, "HKEY_LOCAL_MACHINE\\SOFTWARE");
  view += HiveTreeScript(system, "HKEY_LOCAL_MACHINE\\SYSTEM");
  // current_set names the control set key, such as ControlSet002, written again as
  // CurrentControlSet.
  view += HiveTreeScript(system, "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet", current_set);
  view += HiveTreeScript(hives.at(user_hive), "HKEY_CURRENT_USER");
  const MemoryRegistry machine = LoadSnapshot(software);
  const Key* machine_classes = FindKey(machine, RootKey::LocalMachine, {"Classes"});
  // Declared outside the branch because user_classes points into it and must stay valid through
  // Merge.
  MemoryRegistry user;
  const Key* user_classes = nullptr;
  // An empty classes_hive leaves HKEY_CLASSES_ROOT as the machine's classes alone.
  if (!classes_hive.empty()) {
    view += HiveTreeScript(hives.at(classes_hive), "HKEY_CURRENT_USER\\Software\\Classes");
    user = LoadSnapshot(hives.at(classes_hive));
    user_classes = &user.Root(RootKey::LocalMachine);
  }
  Merge(machine_classes, user_classes, "HKEY_CLASSES_ROOT", view);
  return view;
}

}  // namespace quillmark::testing
