/*
 * Implements a registry assembled from mounted stores, where each handle it gives out resolves to
 * a root, a path below it and the deepest mount covering that path. Predefined root handles are
 * resolved on every call by Find, and the other handles are entries that Hand records in handles_.
 * Locate maps a path to a mount and the matching path inside its store, and calls on a mounted key
 * go to that store's own handle. Keys above every mount are virtual: they list the mount names
 * directly below them and hold no values. The destructor closes only the store handles marked as
 * held.
 */
#include "image/mounted_registry.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "core/ascii_case.h"
#include "registry/key_path.h"
#include "stores/memory_registry.h"
#include "stores/registry_reading.h"

namespace quillmark {

namespace {

// Whether the first names of path are prefix, without regard to case.
bool StartsWith(const std::vector<std::string>& path, const std::vector<std::string>& prefix) {
  // An empty prefix matches any path, so a mount whose at is empty covers its whole root.
  if (prefix.size() > path.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (!EqualsNoCase(path[i], prefix[i])) return false;
  }
  return true;
}

std::optional<RootKey> RootOf(RegKey handle) {
  for (RootKey root : kRootKeys) {
    if (handle == RootHandle(root)) return root;
  }
  return std::nullopt;
}

}  // namespace

// Find gives a root's predefined handle the store root's handle as inner, so a mount of a whole
// root cannot also point at a key inside its store.
MountedRegistry::MountedRegistry(std::vector<Mount> mounts) : mounts_(std::move(mounts)) {
  for (const Mount& mount : mounts_) {
    // A root's predefined handle stands for the mount's key: it must be its store's root.
    if (mount.at.empty() && !mount.inside.empty()) {
      throw std::invalid_argument("a root is mounted only on its store's root");
    }
  }
}

MountedRegistry::~MountedRegistry() {
  for (auto& [handle, key] : handles_) {
    if (key.held) key.mount->store->CloseKey(key.inner);
  }
}

bool MountedRegistry::Find(RegKey handle, Key& key) const {
  // A root's Key is built fresh on each call and never stored, with held false, so the store's
  // root handle is never closed here.
  if (const std::optional<RootKey> root = RootOf(handle)) {
    key = Key{*root, {}, Locate(*root, {}).mount, 0, kKeyAllAccess, false};
    if (key.mount != nullptr) key.inner = RootHandle(key.mount->store_root);
    return true;
  }
  const auto it = handles_.find(handle);
  if (it == handles_.end()) return false;
  key = it->second;
  return true;
}

// The deepest matching mount wins. With mounts at SYSTEM and SYSTEM\CurrentControlSet, the path
// SYSTEM\CurrentControlSet\Services picks the second one, and inside becomes that mount's inside
// plus Services. Of two mounts with the same depth, the first listed is kept.
MountedRegistry::Place MountedRegistry::Locate(RootKey root, const Names& path) const {
  Place place;
  for (const Mount& mount : mounts_) {
    if (mount.root != root || !StartsWith(path, mount.at)) continue;
    if (place.mount == nullptr || mount.at.size() > place.mount->at.size()) place.mount = &mount;
  }
  if (place.mount != nullptr) {
    place.inside = place.mount->inside;
    place.inside.insert(place.inside.end(), path.begin() + place.mount->at.size(), path.end());
    return place;
  }
  // With no mount found, the path is virtual if it is a root or a strict prefix of some mount
  // point of that root; otherwise it leads nowhere.
  place.virtual_key =
      path.empty() || std::any_of(mounts_.begin(), mounts_.end(), [&](const Mount& m) {
        return m.root == root && m.at.size() > path.size() && StartsWith(m.at, path);
      });
  return place;
}

MountedRegistry::Names MountedRegistry::MountsBelow(RootKey root, const Names& path) const {
  Names names;
  for (const Mount& mount : mounts_) {
    // Only mount points exactly one name deeper count, so a mount two levels down does not show
    // here.
    if (mount.root == root && mount.at.size() == path.size() + 1 && StartsWith(mount.at, path)) {
      names.push_back(mount.at.back());
    }
  }
  return names;
}

bool MountedRegistry::Protected(const Key& at, const Names& path, const Place& place) const {
  for (const Mount& mount : mounts_) {
    // The key is a mount point, or lies above one.
    if (mount.root == at.root && StartsWith(mount.at, path)) return true;
    // In the same store and store root, the key to remove is at or above the key that some mount
    // leads into.
    if (place.mount != nullptr && mount.store == place.mount->store &&
        mount.store_root == place.mount->store_root && StartsWith(mount.inside, place.inside)) {
      return true;
    }
  }
  return false;
}

RegKey MountedRegistry::Hand(Key key) {
  // Handles start at 0x1000, step by 4 and are not reused, even after CloseKey.
  const RegKey handle = next_handle_;
  next_handle_ += 4;
  handles_.emplace(handle, std::move(key));
  return handle;
}

RegStatus MountedRegistry::OpenKey(RegKey base, const char* sub, std::uint32_t access,
                                   RegKey* result) {
  return Open(base, sub, access, false, result, nullptr);
}

RegStatus MountedRegistry::CreateKey(RegKey base, const char* sub, std::uint32_t access,
                                     RegKey* result, std::uint32_t* disposition) {
  return Open(base, sub, access, true, result, disposition);
}

RegStatus MountedRegistry::Open(RegKey base, const char* sub_text, std::uint32_t access,
                                bool create, RegKey* result, std::uint32_t* disposition) {
  if (result == nullptr) return kErrorInvalidParameter;
  Key from;
  if (!Find(base, from)) return kErrorInvalidHandle;
  const std::string_view sub = sub_text != nullptr ? sub_text : "";
  Names names;
  const SubkeyCall call = create ? SubkeyCall::CreateOrRemove : SubkeyCall::Open;
  if (const RegStatus status = SubkeyPathNames(base, sub, call, names); status != kErrorSuccess) {
    return status;
  }
  Names path = from.path;
  path.insert(path.end(), names.begin(), names.end());
  // The depth is checked on the combined path, so a deep base handle plus a short sub can still
  // exceed kMaxKeyDepth.
  if (path.size() > kMaxKeyDepth) return kErrorInvalidParameter;
  if (names.empty() && !create && IsPredefinedHandle(base)) {
    *result = base;  // a root opened with an empty path gives itself back
    return kErrorSuccess;
  }
  // Opening a root with an empty path returns the predefined handle itself, with no entry in
  // handles_, and CloseKey later accepts it as a no-op.
  const Place place = Locate(from.root, path);
  if (place.mount == nullptr) {
    // Creating where no store is mounted is refused, but a virtual key counts as existing, so
    // create reports it as opened.
    if (!place.virtual_key) return create ? kErrorAccessDenied : kErrorFileNotFound;
    if (disposition != nullptr) *disposition = kRegOpenedExistingKey;
    *result = Hand(Key{from.root, std::move(path), nullptr, 0, access, false});
    return kErrorSuccess;
  }
  RegistryApi& store = *place.mount->store;
  RegKey inner = 0;
  RegStatus status = kErrorSuccess;
  // When base and target share a mount, sub is passed on as given. Otherwise the target is reached
  // from the store root through the joined inside path, for example from a root-wide mount into a
  // deeper mount.
  if (from.mount == place.mount) {
    // Within one mount, through the store's own handle, so that its rules hold as they are.
    const std::string rest(sub);
    status = create ? store.CreateKey(from.inner, rest.c_str(), access, &inner, disposition)
                    : store.OpenKey(from.inner, rest.c_str(), access, &inner);
  } else {
    const std::string inside = JoinKeyNames(place.inside);
    const RegKey store_root = RootHandle(place.mount->store_root);
    status = create ? store.CreateKey(store_root, inside.c_str(), access, &inner, disposition)
                    : store.OpenKey(store_root, inside.c_str(), access, &inner);
  }
  if (status != kErrorSuccess) return status;
  *result =
      Hand(Key{from.root, std::move(path), place.mount, inner, access, !IsPredefinedHandle(inner)});
  return kErrorSuccess;
}

RegStatus MountedRegistry::CloseKey(RegKey handle) {
  if (IsPredefinedHandle(handle)) return kErrorSuccess;
  const auto it = handles_.find(handle);
  if (it == handles_.end()) return kErrorInvalidHandle;
  // The entry is copied before it is erased so that its inner handle can still be closed
  // afterwards.
  const Key key = it->second;
  handles_.erase(it);
  return key.held ? key.mount->store->CloseKey(key.inner) : kErrorSuccess;
}

RegStatus MountedRegistry::FlushKey(RegKey handle) {
  Key key;
  if (!Find(handle, key)) return kErrorInvalidHandle;
  // A virtual key has nothing to flush.
  return key.mount != nullptr ? key.mount->store->FlushKey(key.inner) : kErrorSuccess;
}

RegStatus MountedRegistry::QueryValue(RegKey handle, const char* name, std::uint32_t* type,
                                      std::uint8_t* data, std::uint32_t* size) {
  Key key;
  if (!Find(handle, key)) return kErrorInvalidHandle;
  if (key.mount == nullptr) return kErrorFileNotFound;  // a key above the mounts holds no values
  return key.mount->store->QueryValue(key.inner, name, type, data, size);
}

RegStatus MountedRegistry::SetValue(RegKey handle, const char* name, std::uint32_t type,
                                    const std::uint8_t* data, std::uint32_t size) {
  Key key;
  if (!Find(handle, key)) return kErrorInvalidHandle;
  if (key.mount == nullptr) return kErrorAccessDenied;
  return key.mount->store->SetValue(key.inner, name, type, data, size);
}

RegStatus MountedRegistry::DeleteValue(RegKey handle, const char* name) {
  Key key;
  if (!Find(handle, key)) return kErrorInvalidHandle;
  if (key.mount == nullptr) return kErrorAccessDenied;
  return key.mount->store->DeleteValue(key.inner, name);
}

RegStatus MountedRegistry::DeleteKey(RegKey base, const char* sub_text) {
  Key from;
  if (!Find(base, from)) return kErrorInvalidHandle;
  const std::string_view sub = sub_text != nullptr ? sub_text : "";
  Names names;
  if (const RegStatus status = SubkeyPathNames(base, sub, SubkeyCall::CreateOrRemove, names);
      status != kErrorSuccess) {
    return status;
  }
  Names path = from.path;
  path.insert(path.end(), names.begin(), names.end());
  const Place place = Locate(from.root, path);
  // A root, an empty path, or any key whose removal would take a mount with it is refused before
  // the store is asked.
  if (path.empty() || Protected(from, path, place)) return kErrorAccessDenied;
  if (place.mount == nullptr) return kErrorFileNotFound;
  RegistryApi& store = *place.mount->store;
  if (from.mount == place.mount) return store.DeleteKey(from.inner, std::string(sub).c_str());
  return store.DeleteKey(RootHandle(place.mount->store_root), JoinKeyNames(place.inside).c_str());
}

RegStatus MountedRegistry::Listed(const Key& key, Names& names) {
  names.clear();
  if (key.mount != nullptr) {
    std::uint32_t count = 0;
    // The QueryInfoKey status is returned as is, so a key that fails it is not listed.
    if (const RegStatus status = key.mount->store->QueryInfoKey(key.inner, &count, nullptr);
        status != kErrorSuccess) {
      return status;
    }
    names = SubkeyNames(*key.mount->store, key.inner);
  }
  // A mount name replaces any store subkey of the same name regardless of case, so each name
  // appears only once in the list.
  for (std::string& below : MountsBelow(key.root, key.path)) {
    std::erase_if(names, [&](const std::string& name) { return EqualsNoCase(name, below); });
    names.push_back(std::move(below));
  }
  // The list is built again and sorted on every call, so the index order of EnumKey depends on
  // this sort.
  std::sort(names.begin(), names.end(), NoCaseLess{});
  return kErrorSuccess;
}

RegStatus MountedRegistry::EnumKey(RegKey handle, std::uint32_t index, char* name,
                                   std::uint32_t* name_length) {
  Key key;
  if (!Find(handle, key)) return kErrorInvalidHandle;
  // With no mount directly below, the store enumerates on its own and its index order applies.
  if (key.mount != nullptr && MountsBelow(key.root, key.path).empty()) {
    return key.mount->store->EnumKey(key.inner, index, name, name_length);
  }
  if (name == nullptr || name_length == nullptr) return kErrorInvalidParameter;
  Names names;
  if (const RegStatus status = Listed(key, names); status != kErrorSuccess) return status;
  if (index >= names.size()) return kErrorNoMoreItems;
  return CopyName(names[index], name, name_length);
}

RegStatus MountedRegistry::EnumValue(RegKey handle, std::uint32_t index, char* name,
                                     std::uint32_t* name_length, std::uint32_t* type,
                                     std::uint8_t* data, std::uint32_t* size) {
  Key key;
  if (!Find(handle, key)) return kErrorInvalidHandle;
  // A virtual key holds no values, so it enumerates as empty.
  if (key.mount == nullptr) return kErrorNoMoreItems;
  return key.mount->store->EnumValue(key.inner, index, name, name_length, type, data, size);
}

RegStatus MountedRegistry::QueryInfoKey(RegKey handle, std::uint32_t* subkeys,
                                        std::uint32_t* max_subkey_length) {
  Key key;
  if (!Find(handle, key)) return kErrorInvalidHandle;
  if (key.mount != nullptr && MountsBelow(key.root, key.path).empty()) {
    return key.mount->store->QueryInfoKey(key.inner, subkeys, max_subkey_length);
  }
  Names names;
  if (const RegStatus status = Listed(key, names); status != kErrorSuccess) return status;
  // Lengths are measured against DoubleByteCharacters(), which is always false for this store.
  SubkeysInfo(names, DoubleByteCharacters(), subkeys, max_subkey_length);
  return kErrorSuccess;
}

}  // namespace quillmark
