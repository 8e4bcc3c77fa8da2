// An offline Windows installation in a fresh folder, laid out as a Windows volume holds it, its
// hives grown with hivexregedit from registry scripts; and the same state as one registry, as a
// profile sees it, for the memory store.
//
// The standard installation: a Windows 7 Ultimate whose ProfileList names two users, alice
// (C:\Users\alice) and bob (%SystemDrive%\Users\Bob, whose folder is "bob"), and the system's own
// accounts; a default profile; Select\Current = 2 with two control sets that differ; alice's
// UsrClass.dat holds one of the tweaks' class keys ("Copy To"), bob has none; config/DEFAULT
// (the system account's HKEY_USERS\.DEFAULT) holds other values. The tweaks' keys are those of
// the fresh Windows 7 fixture; the default profile has only its Control Panel, without the
// Explorer policies key, as a template account may.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "stores/memory_registry.h"

namespace quillmark::testing {

// Each hive as a registry script whose HKEY_LOCAL_MACHINE stands for the hive's root, by its
// path below the volume's root ("Users/alice/NTUSER.DAT").
using InstallationHives = std::map<std::string, std::string>;

inline constexpr const char* kSoftwareHive = "Windows/System32/config/SOFTWARE";
inline constexpr const char* kSystemHive = "Windows/System32/config/SYSTEM";
inline constexpr const char* kDefaultHive = "Windows/System32/config/DEFAULT";
inline constexpr const char* kAliceUser = "Users/alice/NTUSER.DAT";
inline constexpr const char* kAliceClasses =
    "Users/alice/AppData/Local/Microsoft/Windows/UsrClass.dat";
inline constexpr const char* kBobUser = "Users/bob/NTUSER.DAT";
inline constexpr const char* kDefaultUser = "Users/Default/NTUSER.DAT";
inline constexpr const char* kAliceSid = "S-1-5-21-1111-2222-3333-1001";
inline constexpr const char* kBobSid = "S-1-5-21-1111-2222-3333-1002";

InstallationHives StandardInstallationHives();

// Grows every hive below root (its folders made as needed).
void MakeInstallation(const std::filesystem::path& root, const InstallationHives& hives);

// The registry the profile sees, as one registry script of the three roots: HKEY_LOCAL_MACHINE
// is SOFTWARE and SYSTEM, with SYSTEM\CurrentControlSet a copy of the current set;
// HKEY_CURRENT_USER the user hive, with Software\Classes a copy of the classes hive (when it has
// one); HKEY_CLASSES_ROOT the merged view of the two classes, merged here by the documents'
// rules on our own. user_hive is "Users/alice/NTUSER.DAT" or the like, classes_hive empty for
// none.
std::string ProfileView(const InstallationHives& hives, const std::string& user_hive,
                        const std::string& classes_hive, const std::string& current_set);

// A registry script of a hive's tree, its root named prefix.
std::string HiveTreeScript(const std::string& hive_script, const std::string& prefix,
                           const std::string& below = "");

}  // namespace quillmark::testing
