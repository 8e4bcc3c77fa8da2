// The accounts of an offline installation, from SOFTWARE's ProfileList, and the default profile
// that new accounts are made from, each with its folder and hives inside the volume.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "registry/registry_api.h"

namespace quillmark {

struct Profile {
  std::string name;                     // the folder's last part; "default" for the default profile
  std::string sid;                      // empty for the default profile
  std::string windows_path;             // as the registry gives it
  std::optional<std::string> folder;    // inside the volume, when it is on it and there
  std::optional<std::string> ntuser;    // NTUSER.DAT, when there
  std::optional<std::string> usrclass;  // UsrClass.dat, when there
  bool is_default = false;
};

// How output and messages name a profile: "alice (S-1-5-21-...)", or "default".
std::string ProfileCalled(const Profile& profile);

// The accounts in the order the registry lists them, without the system's own (S-1-5-18, -19
// and -20), then the default profile. machine is HKEY_LOCAL_MACHINE with SOFTWARE mounted; dir is
// the root of the volume (the folder that holds Windows and Users). Raises ERegistryException
// when a value the list needs is of another type.
std::vector<Profile> ReadProfiles(RegistryApi& machine, const std::string& dir);

}  // namespace quillmark
