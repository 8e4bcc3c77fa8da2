// Files of a Windows volume mounted or copied on Linux, found without regard to case as Windows
// finds them: "Windows/System32/config/SOFTWARE" may be "windows/system32/CONFIG/software".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark {

// The path below dir whose names match names without regard to ASCII case; a name that matches
// exactly is taken first. Nothing when one of them is missing (missing then says which, as a
// path below dir) or is matched by several names that differ only in case (ambiguous then
// names them).
struct FoundPath {
  std::optional<std::string> path;
  std::string missing;
  std::string ambiguous;
};
FoundPath FindNoCase(const std::string& dir, const std::vector<std::string>& names);

// Whether two names lead to one file (through links, or other names of the same file).
bool SameFile(const std::string& a, const std::string& b);

// A Windows path's names ("Users\alice" gives Users and alice).
std::vector<std::string> WindowsPathNames(std::string_view path);

// Whether the volume at dir is hibernated: a hiberfil.sys at its root whose first four bytes
// read "hibr" without regard to case. Windows would resume with the registry it holds in memory
// and write it over the hives.
bool Hibernated(const std::string& dir);

}  // namespace quillmark
