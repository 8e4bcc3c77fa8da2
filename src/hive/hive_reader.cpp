/*
 * Serves a registry interface read-only over a hivex hive: a key is opened by walking its path
 * parts with hivex_node_get_child, and each opened key gets an integer handle mapped to its node
 * in handles_, while the root's predefined handle maps to root_handle_. Every writing call returns
 * kErrorAccessDenied. Subkey names are listed once per node, sorted without regard to case and
 * cached in listings_, so EnumKey's indexes stay stable between calls. Values are listed afresh on
 * each call in hivex's order and copied out through a MemoryRegistry::StoredValue, so their buffer
 * handling is CopyStoredValue's.
 */
#include "hive/hive_reader.h"

#include <algorithm>
#include <cstring>

#include "core/ascii_case.h"
#include "hive/hive_handle.h"
#include "hive/hive_text.h"
#include "stores/memory_registry.h"

namespace quillmark {

// root_ picks which predefined handle stands for the hive's root node.
HiveReader::HiveReader(hive_h* hive, RootKey root) : hive_(hive), root_(root) {
  root_handle_.node = hivex_root(hive);
}

HiveReader::Handle* HiveReader::Find(RegKey key) {
  // The root handle is never stored in handles_, so it is matched first.
  if (key == RootHandle(root_)) return &root_handle_;
  auto it = handles_.find(key);
  return it == handles_.end() ? nullptr : &it->second;
}

const std::vector<std::string>& HiveReader::Listed(hive_node_h node) {
  // try_emplace adds an empty listing only on a node's first visit; later calls return the cached
  // names.
  auto [it, fresh] = listings_.try_emplace(node);
  if (fresh) {
    HivexMemory<hive_node_h> children(hivex_node_children(hive_, node));
    // hivex's list ends with a zero node; a null list gives no names, and a child whose name hivex
    // cannot give is left out.
    for (const hive_node_h* child = children.get(); child != nullptr && *child != 0; ++child) {
      HivexMemory<char> name(hivex_node_name(hive_, *child));
      if (name) it->second.push_back(NameFromHive(name.get()));
    }
    // Sorted case-insensitively, so EnumKey's index order is alphabetical without regard to case.
    std::sort(it->second.begin(), it->second.end(), NoCaseLess{});
  }
  return it->second;
}

RegStatus HiveReader::OpenKey(RegKey base, const char* sub, std::uint32_t, RegKey* result) {
  if (result == nullptr) return kErrorInvalidParameter;
  Handle* from = Find(base);
  if (from == nullptr) return kErrorInvalidHandle;
  const std::string_view path = sub != nullptr ? sub : "";
  // A leading backslash is refused, but empty parts from doubled or trailing backslashes are
  // skipped: "A\\\\B\\" walks A, then B.
  if (!path.empty() && path[0] == '\\') return kErrorBadPathname;
  hive_node_h node = from->node;
  for (std::size_t at = 0; at < path.size();) {
    const std::size_t end = std::min(path.find('\\', at), path.size());
    const std::string_view name = path.substr(at, end - at);
    at = end + 1;
    if (name.empty()) continue;
    // The length limit holds for each part, not for the whole path.
    if (name.size() > kMaxKeyNameLength) return kErrorInvalidParameter;
    node = hivex_node_get_child(hive_, node, NameToHive(name).c_str());
    if (node == 0) return kErrorFileNotFound;
  }
  // An empty path from the root returns the root's own handle. An empty path from any other handle
  // makes a new handle to the same node, which is closed on its own.
  if (path.empty() && base == RootHandle(root_)) {
    *result = base;
    return kErrorSuccess;
  }
  const RegKey handle = next_handle_;
  // Handles rise by 4 on each open and are never handed out again.
  next_handle_ += 4;
  handles_.emplace(handle, Handle{node});
  *result = handle;
  return kErrorSuccess;
}

RegStatus HiveReader::CreateKey(RegKey, const char*, std::uint32_t, RegKey*, std::uint32_t*) {
  return kErrorAccessDenied;
}

RegStatus HiveReader::CloseKey(RegKey key) {
  // Predefined handles are never stored, so closing one succeeds and does nothing; an unknown or
  // already closed handle gives kErrorInvalidHandle.
  if (IsPredefinedHandle(key)) return kErrorSuccess;
  return handles_.erase(key) == 1 ? kErrorSuccess : kErrorInvalidHandle;
}

// Nothing is ever written, so flushing only checks the handle.
RegStatus HiveReader::FlushKey(RegKey key) {
  return Find(key) != nullptr ? kErrorSuccess : kErrorInvalidHandle;
}

RegStatus HiveReader::CopyValue(hive_value_h value, std::uint32_t* type, std::uint8_t* data,
                                std::uint32_t* size) {
  std::uint32_t kind = 0;
  std::size_t length = 0;
  HivexMemory<char> bytes(hivex_value_value(hive_, value, TypeSlot(kind), &length));
  if (!bytes) return kErrorFileNotFound;  // a value record hivex cannot read
  const auto* first = reinterpret_cast<const std::uint8_t*>(bytes.get());
  // Converted by DataFromHive, then copied out as the memory registry copies its own values.
  MemoryRegistry::StoredValue copy{kind, DataFromHive(kind, HiveBytes(first, first + length))};
  return CopyStoredValue(copy, type, data, size);
}

RegStatus HiveReader::QueryValue(RegKey key, const char* name, std::uint32_t* type,
                                 std::uint8_t* data, std::uint32_t* size) {
  Handle* handle = Find(key);
  if (handle == nullptr) return kErrorInvalidHandle;
  const hive_value_h value =
      hivex_node_get_value(hive_, handle->node, NameToHive(name != nullptr ? name : "").c_str());
  if (value == 0) return kErrorFileNotFound;
  return CopyValue(value, type, data, size);
}

RegStatus HiveReader::SetValue(RegKey, const char*, std::uint32_t, const std::uint8_t*,
                               std::uint32_t) {
  return kErrorAccessDenied;
}

RegStatus HiveReader::DeleteValue(RegKey, const char*) { return kErrorAccessDenied; }

RegStatus HiveReader::DeleteKey(RegKey, const char*) { return kErrorAccessDenied; }

RegStatus HiveReader::EnumKey(RegKey key, std::uint32_t index, char* name,
                              std::uint32_t* name_length) {
  Handle* handle = Find(key);
  if (handle == nullptr) return kErrorInvalidHandle;
  if (name == nullptr || name_length == nullptr) return kErrorInvalidParameter;
  const std::vector<std::string>& subkeys = Listed(handle->node);
  if (index >= subkeys.size()) return kErrorNoMoreItems;
  const std::string& found = subkeys[index];
  // The terminator must fit too: "Policies" needs *name_length of at least 9 and sets it to 8.
  // When the buffer is too short, kErrorMoreData is returned and *name_length is left as it was.
  if (found.size() + 1 > *name_length) return kErrorMoreData;
  std::memcpy(name, found.c_str(), found.size() + 1);
  *name_length = static_cast<std::uint32_t>(found.size());
  return kErrorSuccess;
}

RegStatus HiveReader::EnumValue(RegKey key, std::uint32_t index, char* name,
                                std::uint32_t* name_length, std::uint32_t* type, std::uint8_t* data,
                                std::uint32_t* size) {
  Handle* handle = Find(key);
  if (handle == nullptr) return kErrorInvalidHandle;
  if (name == nullptr || name_length == nullptr) return kErrorInvalidParameter;
  HivexMemory<hive_value_h> values(hivex_node_values(hive_, handle->node));
  std::size_t count = 0;
  while (values && values.get()[count] != 0) ++count;
  if (index >= count) return kErrorNoMoreItems;
  const hive_value_h value = values.get()[index];
  HivexMemory<char> key_name(hivex_value_key(hive_, value));
  // A value whose name hivex cannot give is read as the empty name.
  const std::string found = NameFromHive(key_name ? key_name.get() : "");
  // The name is checked before the data, so a short name buffer returns kErrorMoreData before
  // anything of the value is copied.
  if (found.size() + 1 > *name_length) return kErrorMoreData;
  std::memcpy(name, found.c_str(), found.size() + 1);
  *name_length = static_cast<std::uint32_t>(found.size());
  return CopyValue(value, type, data, size);
}

RegStatus HiveReader::QueryInfoKey(RegKey key, std::uint32_t* subkeys,
                                   std::uint32_t* max_subkey_length) {
  Handle* handle = Find(key);
  if (handle == nullptr) return kErrorInvalidHandle;
  // The count and the longest name both come from the same cached, sorted listing that EnumKey
  // walks.
  SubkeysInfo(Listed(handle->node), DoubleByteCharacters(), subkeys, max_subkey_length);
  return kErrorSuccess;
}

}  // namespace quillmark
