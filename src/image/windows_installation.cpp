/*
 * The constructor finds SOFTWARE and SYSTEM under Windows/System32/config, refuses Change on a
 * hibernated volume, opens both hives through one HiveSet and resolves the current control set. It
 * then mounts them as HKEY_LOCAL_MACHINE and reads the profiles through that mount. RegistryOf
 * builds each profile's registry on first request: the machine mounts, plus NTUSER.DAT as
 * HKEY_CURRENT_USER and UsrClass.dat at its Software\Classes, wrapped in MergedClasses. The result
 * is cached by Profile address and by hive file. Warnings and Commit hand over to the HiveSet that
 * holds every opened hive.
 */
#include "image/windows_installation.h"

#include <cstdio>

#include "core/failure_classes.h"
#include "core/filled_text.h"
#include "fileio/file_failure.h"
#include "image/image_files.h"
#include "image/image_messages.h"
#include "registry/tregistry.h"

namespace quillmark {

namespace {

constexpr RootKey kMachineRoot = RootKey::LocalMachine;
constexpr RootKey kUserRoot = RootKey::CurrentUser;

// A hive's file below the volume's root.
std::string HivePath(const std::string& dir, const char* name) {
  const std::vector<std::string> names = {"Windows", "System32", "config", name};
  const FoundPath found = FindNoCase(dir, names);
  // Names that differ only in case make the hive ambiguous, and this is reported before a missing
  // hive.
  if (!found.ambiguous.empty()) FailOnFile(dir, kImageNamesDifferInCase, found.ambiguous);
  if (!found.path)
    FailOnFile(dir, kImageHiveMissing, "Windows/System32/config/" + std::string(name));
  return *found.path;
}

// The set Select\Current names, which must exist.
std::string CurrentSet(HiveRegistry& system) {
  TRegistry registry(system, kKeyRead);
  registry.SelectRoot(kMachineRoot);
  std::uint32_t current = 0;
  bool known = false;
  if (registry.OpenAsCurrent("\\Select", false) && registry.ValuePresent("Current") &&
      registry.ValueKind("Current") == RegValueKind::KindInteger) {
    current = static_cast<std::uint32_t>(registry.ReadNumber("Current"));
    // Only 1 to 999 is accepted, so the set's name has at most three digits: Current = 2 gives
    // "ControlSet002".
    known = current > 0 && current < 1000;
  }
  if (!known) FailOnFile(system.Path(), kImageNoCurrentSet);
  char name[32];
  std::snprintf(name, sizeof name, "ControlSet%03u", current);
  // The numbered set must exist as a key at the top of SYSTEM.
  if (!registry.KeyPresent(std::string("\\") + name)) {
    FailOnFile(system.Path(), kImageCurrentSetMissing, name);
  }
  return name;
}

}  // namespace

WindowsInstallation::WindowsInstallation(const std::string& dir, HiveRegistry::Use use,
                                         HiveFileCalls calls)
    : dir_(dir), use_(use), calls_(calls) {
  const std::string software = HivePath(dir, "SOFTWARE");
  const std::string system = HivePath(dir, "SYSTEM");
  // Hibernation is checked before any hive is opened. For a command that only reads, it is kept as
  // a warning instead of refusing.
  hibernated_ = Hibernated(dir);
  if (hibernated_ && use == HiveRegistry::Use::Change) FailOnFile(dir, kImageHibernated);
  // The machine's hives first, always in this order, then the profiles' as they are asked for.
  software_ = &hives_.Open(software, kMachineRoot, use, calls);
  system_ = &hives_.Open(system, kMachineRoot, use, calls);
  // control_set_ must be known before MachineMounts is called, since the CurrentControlSet mount
  // enters the hive at that key.
  control_set_ = CurrentSet(*system_);
  machine_ = std::make_unique<MountedRegistry>(MachineMounts());
  // The profiles are read through machine_, so the mounted registry must exist first.
  profiles_ = ReadProfiles(*machine_, dir);
}

WindowsInstallation::~WindowsInstallation() = default;

std::vector<MountedRegistry::Mount> WindowsInstallation::MachineMounts() const {
  return {
      {kMachineRoot, {"SOFTWARE"}, software_, kMachineRoot, {}},
      {kMachineRoot, {"SYSTEM"}, system_, kMachineRoot, {}},
      {kMachineRoot, {"SYSTEM", "CurrentControlSet"}, system_, kMachineRoot, {control_set_}},
  };
}

RegistryApi& WindowsInstallation::RegistryOf(const Profile& profile) {
  // The first lookup uses the Profile's address, which relies on profiles_ not changing after
  // construction.
  for (const View& view : views_) {
    if (view.profile == &profile) return *view.merged;
  }
  if (!profile.folder) {
    throw Exception(
        dir_ + ": " +
        FilledText(kImageProfileWithoutFolder, {ProfileCalled(profile), profile.windows_path}));
  }
  if (!profile.ntuser) {
    throw Exception(
        dir_ + ": " +
        FilledText(kImageProfileWithoutHive, {ProfileCalled(profile), *profile.folder}));
  }
  // A profile whose NTUSER.DAT is the same file as an earlier view's shares that view. Every
  // stored view has an ntuser, because both checks above run before one is created.
  for (const View& view : views_) {
    if (SameFile(*view.profile->ntuser, *profile.ntuser)) return *view.merged;
  }
  // These hives join hives_ and stay open until the installation is destroyed.
  HiveRegistry* user = &hives_.Open(*profile.ntuser, kUserRoot, use_, calls_);
  HiveRegistry* classes =
      profile.usrclass ? &hives_.Open(*profile.usrclass, kUserRoot, use_, calls_) : nullptr;
  std::vector<MountedRegistry::Mount> mounts = MachineMounts();
  mounts.push_back({kUserRoot, {}, user, kUserRoot, {}});
  if (classes != nullptr)
    mounts.push_back({kUserRoot, {"Software", "Classes"}, classes, kUserRoot, {}});
  View view{&profile, std::make_unique<MountedRegistry>(std::move(mounts)), nullptr};
  // Every view is given the same revision_ counter, along with whether a classes hive is mounted.
  view.merged = std::make_unique<MergedClasses>(*view.mounted, classes != nullptr, revision_);
  views_.push_back(std::move(view));
  // The returned reference stays valid as views_ grows, because the MergedClasses lives in its own
  // heap allocation.
  return *views_.back().merged;
}

std::vector<std::string> WindowsInstallation::Warnings() const {
  std::vector<std::string> warnings;
  if (hibernated_) warnings.push_back(dir_ + ": " + kImageMayBeHibernated);
  // The installation's hibernation warning comes first, then the hives' own warnings.
  for (std::string& warning : hives_.Warnings()) warnings.push_back(std::move(warning));
  return warnings;
}

void WindowsInstallation::Commit(const std::string& way_back) { hives_.Commit(way_back); }

}  // namespace quillmark
