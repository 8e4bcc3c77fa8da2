// An offline Windows installation: the volume's root folder and its registry hives, mounted as
// the registry each account sees. HKEY_LOCAL_MACHINE is the SOFTWARE and SYSTEM hives, with
// SYSTEM\CurrentControlSet the set Select\Current names; HKEY_CURRENT_USER is a profile's
// NTUSER.DAT, with Software\Classes its UsrClass.dat; HKEY_CLASSES_ROOT is the merged view of
// the machine's and the profile's classes. config/DEFAULT, the system account's
// HKEY_USERS\.DEFAULT, is never used: the default profile is the one new accounts are made from.
//
// Every hive is held from its opening to the end, the machine's first; the changes stay in
// memory until Commit writes every changed hive, whole or not at all.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hive/hive_registry.h"
#include "image/hive_set.h"
#include "image/merged_classes.h"
#include "image/mounted_registry.h"
#include "image/profile_list.h"

namespace quillmark {

class WindowsInstallation {
 public:
  // Opens the machine's hives of the installation whose volume's root is dir, for a command
  // that may change it (Use::Change) or only reads it. Raises Exception naming what is missing,
  // damaged or refused; a command that may change a hibernated installation is refused.
  WindowsInstallation(const std::string& dir, HiveRegistry::Use use, HiveFileCalls calls = {});
  ~WindowsInstallation();
  WindowsInstallation(const WindowsInstallation&) = delete;
  WindowsInstallation& operator=(const WindowsInstallation&) = delete;

  // The accounts, then the default profile.
  const std::vector<Profile>& Profiles() const { return profiles_; }
  bool IsHibernated() const { return hibernated_; }
  // The SYSTEM hive's current control set ("ControlSet002").
  const std::string& CurrentControlSet() const { return control_set_; }

  // HKEY_LOCAL_MACHINE alone.
  RegistryApi& Machine() { return *machine_; }
  // Whether the file a name leads to is one of the hives opened so far.
  bool Holds(const std::string& name) const { return hives_.Holds(name); }
  // The registry the profile sees, its hives opened now (held from here on); raises Exception
  // when its NTUSER.DAT is missing or cannot be used. Profiles of one folder (a SID and its
  // ".bak" copy, as Windows leaves them) see one and the same registry.
  RegistryApi& RegistryOf(const Profile& profile);

  // Why what the hives show may be out of date, one line each.
  std::vector<std::string> Warnings() const;

  // Writes every changed hive; see HiveSet::Commit.
  void Commit(const std::string& way_back);
  // What Commit would refuse whatever the disk; see HiveSet::Refusal.
  std::optional<std::string> Refusal() { return hives_.Refusal(); }

 private:
  // HKEY_LOCAL_MACHINE's hives, and CurrentControlSet leading into the current set.
  std::vector<MountedRegistry::Mount> MachineMounts() const;

  struct View {
    const Profile* profile;
    std::unique_ptr<MountedRegistry> mounted;
    std::unique_ptr<MergedClasses> merged;
  };

  std::string dir_;
  HiveRegistry::Use use_;
  HiveFileCalls calls_;
  bool hibernated_ = false;
  HiveSet hives_;
  HiveRegistry* software_ = nullptr;
  HiveRegistry* system_ = nullptr;
  std::string control_set_;
  std::unique_ptr<MountedRegistry> machine_;
  std::vector<Profile> profiles_;
  std::shared_ptr<std::uint64_t> revision_ = std::make_shared<std::uint64_t>(0);
  std::vector<View> views_;
};

}  // namespace quillmark
