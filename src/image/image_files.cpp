/*
 * Finds files on a Windows volume by matching names without regard to ASCII case. Also splits
 * Windows paths into names and tells whether two names reach one file or the volume is hibernated.
 * FindNoCase descends one folder per name and reads each folder whole to collect case variants.
 * Hibernated uses it to find hiberfil.sys at the volume's root.
 */
#include "image/image_files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <fstream>

#include "core/ascii_case.h"
#include "core/unique_owner.h"

namespace quillmark {

namespace {

struct FolderCloser {
  void operator()(DIR* folder) const noexcept { ::closedir(folder); }
};
using Folder = UniqueOwner<DIR*, FolderCloser, nullptr>;

}  // namespace

FoundPath FindNoCase(const std::string& dir, const std::vector<std::string>& names) {
  FoundPath found;
  std::string path = dir;
  std::string below;
  for (const std::string& name : names) {
    below += (below.empty() ? "" : "/") + name;
    std::vector<std::string> matches;
    bool exact = false;
    // A folder that cannot be opened, or a path that is not a folder, gives no matches, so the
    // name is reported missing.
    if (const Folder folder(::opendir(path.c_str())); folder) {
      while (const dirent* entry = ::readdir(folder.get())) {
        const std::string_view candidate = entry->d_name;
        if (candidate == name) exact = true;
        if (EqualsNoCase(candidate, name)) matches.emplace_back(candidate);
      }
    }
    // An exact match wins over its case variants: entries Config and config, asked for config,
    // take config without being ambiguous.
    if (exact) {
      path += "/" + name;
    } else if (matches.size() == 1) {
      path += "/" + matches.front();
    } else if (matches.empty()) {
      found.missing = below;
      return found;
    } else {
      for (const std::string& match : matches) {
        found.ambiguous += (found.ambiguous.empty() ? "" : ", ") + path + "/" + match;
      }
      return found;
    }
  }
  found.path = path;
  return found;
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat first;
  struct stat second;
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::vector<std::string> WindowsPathNames(std::string_view path) {
  std::vector<std::string> names;
  while (!path.empty()) {
    const std::size_t end = path.find_first_of("\\/");
    // end is 0 at a leading or doubled separator, so empty names are skipped: "\Users\\alice\"
    // gives Users and alice.
    if (end != 0) names.emplace_back(path.substr(0, end));
    if (end == std::string_view::npos) break;
    path.remove_prefix(end + 1);
  }
  return names;
}

bool Hibernated(const std::string& dir) {
  const FoundPath file = FindNoCase(dir, {"hiberfil.sys"});
  if (!file.path) return false;
  std::ifstream in(*file.path, std::ios::binary);
  char start[4] = {};
  // A file shorter than four bytes, or one that cannot be read, counts as not hibernated.
  if (!in.read(start, sizeof start)) return false;
  return EqualsNoCase(std::string_view(start, sizeof start), "hibr");
}

}  // namespace quillmark
