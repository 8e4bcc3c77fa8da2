// What quillmark-cli says about an offline Windows installation: each text follows the folder's
// or the hive's name and a colon; each %s stands for a path, a name or a reason, in turn.
#pragma once

namespace quillmark {

inline constexpr const char* kImageHiveMissing =
    "no Windows installation to work on: %s is missing (give the folder that holds Windows and "
    "Users)";
inline constexpr const char* kImageNamesDifferInCase =
    "names that differ only in letter case, so which one Windows uses cannot be told: %s";
inline constexpr const char* kImageHibernated =
    "this Windows is hibernated (hiberfil.sys): it would resume with the registry it holds in "
    "memory and write that over any change, so nothing is changed; start it and shut it down "
    "fully first";
inline constexpr const char* kImageMayBeHibernated =
    "this Windows is hibernated (hiberfil.sys): the registry it holds in memory may differ from "
    "its hives, so what they show may be out of date";
inline constexpr const char* kImageNoCurrentSet =
    "Select\\Current is missing or not a number, so which control set is the current one cannot "
    "be told";
inline constexpr const char* kImageCurrentSetMissing =
    "%s, the current control set as Select\\Current names it, is missing";
inline constexpr const char* kImageProfileWithoutFolder =
    "the profile %s has no folder on this volume (its folder: %s)";
inline constexpr const char* kImageProfileWithoutHive = "the profile %s has no NTUSER.DAT in %s";

// After a rename that failed part way, before the names of the hives replaced already.
inline constexpr const char* kHivesPartlyReplaced =
    "these hives were replaced already and hold the command's changes: ";

}  // namespace quillmark
