/*
 * ReadProfiles reads HKEY_LOCAL_MACHINE's SystemRoot, then lists ProfileList's subkeys and turns
 * each SID other than the three system accounts into a Profile from its ProfileImagePath. It then
 * appends one default profile built from ProfilesDirectory and Default (or DefaultUserProfile).
 * Locate maps each Windows path onto the volume: VolumePaths puts in the drive and root variables
 * and accepts only paths on the system root's drive. FindNoCase then matches the resulting names
 * case-insensitively below dir, first the folder and then the hives inside it.
 */
#include "image/profile_list.h"

#include "core/ascii_case.h"
#include "image/image_files.h"
#include "regfile/windows_1252.h"
#include "registry/tregistry.h"

namespace quillmark {

namespace {

constexpr const char* kCurrentVersion = "\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
constexpr const char* kProfileList =
    "\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";
constexpr const char* kSystemAccounts[] = {"S-1-5-18", "S-1-5-19", "S-1-5-20"};

// Where a user's hive lies in the user's folder: Vista and later, then XP.
const std::vector<std::vector<std::string>> kUsrClassPlaces = {
    {"AppData", "Local", "Microsoft", "Windows", "UsrClass.dat"},
    {"Local Settings", "Application Data", "Microsoft", "Windows", "UsrClass.dat"},
};

// A Windows path of this installation's volume, its environment variables put in, as the names
// below the volume's root; nothing when it lies on another drive or nowhere.
class VolumePaths {
 public:
  explicit VolumePaths(std::string system_root) : system_root_(std::move(system_root)) {
    // Without a usable SystemRoot (missing, or not starting with a drive letter and colon) the
    // root falls back to C:\Windows. This guarantees at least two characters for the drive
    // comparison and the %SystemDrive% value.
    if (system_root_.size() < 2 || system_root_[1] != ':') system_root_ = "C:\\Windows";
  }

  std::optional<std::vector<std::string>> Names(std::string path) const {
    // %SystemDrive% becomes the first two characters of the root: with "D:\WINDOWS",
    // "%SystemDrive%\Users\bob" becomes "D:\Users\bob".
    Replace(path, "%SystemDrive%", system_root_.substr(0, 2));
    Replace(path, "%SystemRoot%", system_root_);
    Replace(path, "%windir%", system_root_);
    // The drive letters are compared case-insensitively, so "c:\Users\x" matches a root of
    // "C:\Windows", while "E:\Users\x" gives nothing.
    if (path.size() < 2 || path[1] != ':' ||
        AsciiUpper(static_cast<unsigned char>(path[0])) !=
            AsciiUpper(static_cast<unsigned char>(system_root_[0]))) {
      return std::nullopt;
    }
    // Only the text after "X:" is split into names, so the result is relative to the volume's
    // root.
    return WindowsPathNames(std::string_view(path).substr(2));
  }

 private:
  static void Replace(std::string& path, std::string_view variable, const std::string& value) {
    // Every occurrence is replaced, matched case-insensitively. Adding value.size() - 1 before the
    // loop's ++at resumes the scan just past the inserted text, so that text is never searched
    // again. value is never empty because system_root_ has at least two characters.
    for (std::size_t at = 0; at + variable.size() <= path.size(); ++at) {
      if (EqualsNoCase(std::string_view(path).substr(at, variable.size()), variable)) {
        path.replace(at, variable.size(), value);
        at += value.size() - 1;
      }
    }
  }

  std::string system_root_;
};

// An absent value reads as an empty string, which every caller here treats as not set.
std::string ReadString(TRegistry& registry, const char* name) {
  return registry.ValuePresent(name) ? registry.ReadText(name) : std::string();
}

// The folder and hives of a profile whose Windows path is known.
void Locate(Profile& profile, const VolumePaths& volume, const std::string& dir) {
  // A path off the system drive, an empty path, or one with no names after the drive leaves folder
  // and both hives unset.
  const auto names = volume.Names(profile.windows_path);
  if (!names || names->empty()) return;
  std::vector<std::string> utf8;
  // The registry's names are taken as Windows-1252 and converted so they can be matched against
  // the volume's UTF-8 names.
  for (const std::string& name : *names) utf8.push_back(Windows1252ToUtf8(name));
  const FoundPath folder = FindNoCase(dir, utf8);
  if (!folder.path) return;
  profile.folder = folder.path;
  // ntuser may stay unset even when the folder was found.
  profile.ntuser = FindNoCase(*folder.path, {"NTUSER.DAT"}).path;
  // The first layout that exists wins, so a Vista-style UsrClass.dat is preferred over an XP-style
  // one.
  for (const auto& place : kUsrClassPlaces) {
    if (!profile.usrclass) profile.usrclass = FindNoCase(*folder.path, place).path;
  }
}

std::string LastName(const std::string& windows_path) {
  const std::vector<std::string> names = WindowsPathNames(windows_path);
  // A path with no names gives an empty name, which the caller replaces with the SID.
  return names.empty() ? std::string() : names.back();
}

}  // namespace

std::vector<Profile> ReadProfiles(RegistryApi& machine, const std::string& dir) {
  TRegistry registry(machine, kKeyRead);
  registry.SelectRoot(RootKey::LocalMachine);
  std::string system_root;
  // If CurrentVersion cannot be opened, system_root stays empty and VolumePaths uses its fallback.
  if (registry.OpenAsCurrent(kCurrentVersion, false))
    system_root = ReadString(registry, "SystemRoot");
  const VolumePaths volume(system_root);

  std::vector<Profile> profiles;
  std::vector<std::string> sids;
  std::string profiles_directory;
  std::string default_path;
  if (registry.OpenAsCurrent(kProfileList, false)) {
    // The SIDs keep the order the registry lists them in, and that order is the order of the
    // returned accounts.
    registry.ListSubkeys(sids);
    profiles_directory = ReadString(registry, "ProfilesDirectory");
    default_path = ReadString(registry, "Default");
    // Windows XP names the default profile's folder inside the profiles' folder.
    if (default_path.empty()) default_path = ReadString(registry, "DefaultUserProfile");
  }
  for (const std::string& sid : sids) {
    bool system_account = false;
    // The SID is compared case-insensitively against each system account.
    for (const char* own : kSystemAccounts) system_account |= EqualsNoCase(sid, own);
    if (system_account) continue;
    Profile profile;
    profile.sid = sid;
    // If the SID's subkey cannot be opened, windows_path stays empty; the profile is still listed,
    // named by its SID and with no folder.
    if (registry.OpenAsCurrent(std::string(kProfileList) + "\\" + sid, false)) {
      profile.windows_path = ReadString(registry, "ProfileImagePath");
    }
    profile.name = LastName(profile.windows_path);
    if (profile.name.empty()) profile.name = sid;
    Locate(profile, volume, dir);
    profiles.push_back(std::move(profile));
  }

  // These fallbacks apply when ProfileList or its values are missing.
  if (profiles_directory.empty()) profiles_directory = "%SystemDrive%\\Users";
  if (default_path.empty()) default_path = "Default";
  Profile template_profile;
  template_profile.name = "default";
  template_profile.is_default = true;
  // A Default value with no backslash, colon or percent sign is a bare folder name and is joined
  // to the profiles' folder: "Default" gives "%SystemDrive%\Users\Default". A value such as
  // "%SystemDrive%\Users\Default" is used as it stands.
  template_profile.windows_path = default_path.find_first_of("\\:%") == std::string::npos
                                      ? profiles_directory + "\\" + default_path
                                      : default_path;
  Locate(template_profile, volume, dir);
  // The default profile is always last and is listed even when its folder was not found.
  profiles.push_back(std::move(template_profile));
  return profiles;
}

std::string ProfileCalled(const Profile& profile) {
  const std::string name = Windows1252ToUtf8(profile.name);
  // Only accounts get the SID appended; the SID is not converted, since it is ASCII text from a
  // key name.
  return profile.is_default ? name : name + " (" + profile.sid + ")";
}

}  // namespace quillmark
