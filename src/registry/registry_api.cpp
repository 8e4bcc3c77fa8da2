/*
 * Gives the printable name of each predefined root, and computes what QueryInfoKey reports for a
 * set of subkey names: their count and the longest name, measured in characters of the code page
 * rather than in bytes.
 */
#include "registry/registry_api.h"

#include <algorithm>

#include "core/code_page.h"

namespace quillmark {

std::string_view RootName(RootKey root) {
  switch (root) {
    case RootKey::ClassesRoot:
      return "HKEY_CLASSES_ROOT";
    case RootKey::CurrentUser:
      return "HKEY_CURRENT_USER";
    case RootKey::LocalMachine:
      return "HKEY_LOCAL_MACHINE";
  }
  return "";
}

void SubkeysInfo(const std::vector<std::string>& names, bool double_byte, std::uint32_t* subkeys,
                 std::uint32_t* max_subkey_length) {
  std::uint32_t longest = 0;
  for (const std::string& name : names) {
    longest = std::max(longest, CodePageCharacterCount(name, double_byte));
  }
  // With no names both outputs are 0. A null pointer skips only that output.
  if (subkeys != nullptr) *subkeys = static_cast<std::uint32_t>(names.size());
  if (max_subkey_length != nullptr) *max_subkey_length = longest;
}

}  // namespace quillmark
