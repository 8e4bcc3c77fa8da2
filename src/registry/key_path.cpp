/*
 * Key paths are split on backslashes and rejoined, with empty names dropped. Checks on name length
 * and on a leading separator return RegStatus codes.
 */
#include "registry/key_path.h"

namespace quillmark {

std::vector<std::string_view> KeyPathParts(std::string_view path) {
  std::vector<std::string_view> parts;
  while (true) {
    // The text always yields at least one part: "" gives one empty part, and "A\" gives "A" and
    // "".
    const std::size_t end = path.find('\\');
    parts.push_back(path.substr(0, end));
    if (end == std::string_view::npos) return parts;
    path.remove_prefix(end + 1);
  }
}

std::vector<std::string> KeyNames(std::string_view path) {
  std::vector<std::string> names;
  for (std::string_view part : KeyPathParts(path)) {
    // Empty parts from leading, doubled or trailing separators are dropped.
    if (!part.empty()) names.emplace_back(part);
  }
  return names;
}

RegStatus CheckedKeyNames(std::string_view path, std::vector<std::string>& names) {
  names = KeyNames(path);
  for (const std::string& name : names) {
    // Only the length is checked; the number of names is not limited here.
    if (name.size() > kMaxKeyNameLength) return kErrorInvalidParameter;
  }
  return kErrorSuccess;
}

RegStatus SubkeyPathNames(RegKey base, std::string_view sub, SubkeyCall call,
                          std::vector<std::string>& names) {
  // One leading separator is let through only for opens on HKEY_CLASSES_ROOT's own handle. "\\A"
  // there still fails, because the second separator remains.
  if (call == SubkeyCall::Open && base == RootHandle(RootKey::ClassesRoot) && !sub.empty() &&
      sub[0] == '\\') {
    sub.remove_prefix(1);
  }
  if (!sub.empty() && sub[0] == '\\') return kErrorBadPathname;
  return CheckedKeyNames(sub, names);
}

std::string JoinKeyNames(const std::vector<std::string>& names) {
  std::string path;
  for (const std::string& name : names) {
    // The separator goes only between names, so an empty list gives "".
    if (!path.empty()) path += '\\';
    path += name;
  }
  return path;
}

// "\A\\B\" gives "A\B".
std::string TidyKeyPath(std::string_view path) { return JoinKeyNames(KeyNames(path)); }

std::string FullKeyPath(RootKey root, const std::vector<std::string>& names) {
  std::string path(RootName(root));
  for (const std::string& name : names) {
    path += '\\';
    path += name;
  }
  return path;
}

std::string FullKeyPath(RootKey root, std::string_view below) {
  std::string path(RootName(root));
  // An empty below gives the root's name alone, with no trailing separator.
  if (!below.empty()) {
    path += '\\';
    path += below;
  }
  return path;
}

}  // namespace quillmark
