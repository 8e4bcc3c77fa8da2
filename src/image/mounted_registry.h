// A registry made of other stores, each mounted at a key: HKEY_LOCAL_MACHINE\SOFTWARE is one
// hive, HKEY_LOCAL_MACHINE\SYSTEM another, HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet a key
// inside that one. A call below a mount goes to its store, with the path inside it; a key above
// every mount (a root that no store stands for) lists the mounts below it and holds nothing else.
// No mount point, and no key a mount leads into, can be removed, and no key can be made where no
// store is mounted.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "registry/registry_api.h"
#include "registry/registry_key_handle.h"

namespace quillmark {

class MountedRegistry final : public RegistryApi {
 public:
  struct Mount {
    RootKey root;
    std::vector<std::string> at;  // the key's path below root; empty: the root itself
    RegistryApi* store;
    RootKey store_root;
    std::vector<std::string> inside;  // the key's path in the store
  };

  explicit MountedRegistry(std::vector<Mount> mounts);
  ~MountedRegistry() override;

  RegStatus OpenKey(RegKey base, const char* sub, std::uint32_t access, RegKey* result) override;
  RegStatus CreateKey(RegKey base, const char* sub, std::uint32_t access, RegKey* result,
                      std::uint32_t* disposition) override;
  RegStatus CloseKey(RegKey key) override;
  RegStatus FlushKey(RegKey key) override;
  RegStatus QueryValue(RegKey key, const char* name, std::uint32_t* type, std::uint8_t* data,
                       std::uint32_t* size) override;
  RegStatus SetValue(RegKey key, const char* name, std::uint32_t type, const std::uint8_t* data,
                     std::uint32_t size) override;
  RegStatus DeleteValue(RegKey key, const char* name) override;
  RegStatus DeleteKey(RegKey base, const char* sub) override;
  RegStatus EnumKey(RegKey key, std::uint32_t index, char* name,
                    std::uint32_t* name_length) override;
  RegStatus EnumValue(RegKey key, std::uint32_t index, char* name, std::uint32_t* name_length,
                      std::uint32_t* type, std::uint8_t* data, std::uint32_t* size) override;
  RegStatus QueryInfoKey(RegKey key, std::uint32_t* subkeys,
                         std::uint32_t* max_subkey_length) override;
  bool DoubleByteCharacters() const override { return false; }

 private:
  using Names = std::vector<std::string>;
  // A key as this store hands it out: where it is, and its store's handle when a store holds it.
  struct Key {
    RootKey root = RootKey::CurrentUser;
    Names path;
    const Mount* mount = nullptr;  // the deepest mount at or above it; null above every mount
    RegKey inner = 0;              // the store's handle: a root's own, or one held here
    std::uint32_t access = 0;
    bool held = false;  // inner is this store's to close
  };
  // Where a path of a root leads: the deepest mount at or above it and the path inside its
  // store; or above every mount (virtual), or nowhere.
  struct Place {
    const Mount* mount = nullptr;
    Names inside;
    bool virtual_key = false;
  };

  bool Find(RegKey handle, Key& key) const;
  Place Locate(RootKey root, const Names& path) const;
  // The store's handle to the mount's own key (its root's, or one opened for the call).
  RegistryKeyHandle MountKey(const Mount& mount, std::uint32_t access, RegStatus& status) const;
  // The names of the mounts right below a key.
  Names MountsBelow(RootKey root, const Names& path) const;
  // Whether removing the key would take a mount point, or the key a mount leads into, with it.
  bool Protected(const Key& at, const Names& path, const Place& place) const;
  RegStatus Open(RegKey base, const char* sub, std::uint32_t access, bool create, RegKey* result,
                 std::uint32_t* disposition);
  RegKey Hand(Key key);
  RegStatus Listed(const Key& key, Names& names);

  std::vector<Mount> mounts_;
  std::unordered_map<RegKey, Key> handles_;
  RegKey next_handle_ = 0x1000;
};

}  // namespace quillmark
