// The conformance table over the stores an installation is mounted as: a store mounted at a key
// below the root, and at the root itself (a real hive); and the merged HKEY_CLASSES_ROOT, seen
// through HKEY_CURRENT_USER, over the machine's classes alone, over both trees empty, and over
// both trees already holding the test key and others, so that reads and removals reach both.
#include <filesystem>
#include <memory>

#include "hive/hive_registry.h"
#include "image/merged_classes.h"
#include "image/mounted_registry.h"
#include "regfile/registry_script.h"
#include "support/files.h"
#include "support/forwarding_store.h"
#include "support/hive_files.h"
#include "support/store_conformance.h"

namespace quillmark::testing::conformance {
namespace {

// A memory store mounted at HKEY_CURRENT_USER\Software: the root above it is the mount's.
class MemoryMountedBelowRoot final : public ForwardingStore {
 protected:
  RegistryApi& Target() override { return mounted_; }

 private:
  MemoryRegistry memory_;
  MountedRegistry mounted_{
      {{RootKey::CurrentUser, {"Software"}, &memory_, RootKey::CurrentUser, {"Software"}}}};
};

// A hive mounted at HKEY_CURRENT_USER itself, in a folder of its own, removed with it.
class HiveMountedAtRoot final : public ForwardingStore {
 public:
  HiveMountedAtRoot()
      : folder_(FreshTestFolder("quillmark-mounted-conformance-")), hive_(Made(folder_)) {
    mounted_ = std::make_unique<MountedRegistry>(std::vector<MountedRegistry::Mount>{
        {RootKey::CurrentUser, {}, hive_.get(), RootKey::CurrentUser, {}}});
  }
  ~HiveMountedAtRoot() override {
    mounted_.reset();
    hive_.reset();
    std::filesystem::remove_all(folder_);
  }

 protected:
  RegistryApi& Target() override { return *mounted_; }

 private:
  static std::unique_ptr<HiveRegistry> Made(const std::filesystem::path& folder) {
    const std::filesystem::path path = folder / "NTUSER.DAT";
    MakeHive(path, "[\\Software]\n\"Kept\"=dword:00000007\n\n");
    return std::make_unique<HiveRegistry>(path.string(), RootKey::CurrentUser,
                                          HiveRegistry::Use::Change);
  }

  std::filesystem::path folder_;
  std::unique_ptr<HiveRegistry> hive_;
  std::unique_ptr<MountedRegistry> mounted_;
};

// The merged view of the classes in a memory store, HKEY_CURRENT_USER standing for
// HKEY_CLASSES_ROOT: the table's test key is then a key of the view.
class MergedClassesAsCurrentUser final : public ForwardingStore {
 public:
  MergedClassesAsCurrentUser(const char* script, bool user_classes)
      : memory_(LoadSnapshot(script)), merged_(memory_, user_classes) {}

  RegStatus OpenKey(RegKey base, const char* sub, std::uint32_t access, RegKey* result) override {
    const RegStatus status = merged_.OpenKey(Classes(base), sub, access, result);
    if (status == kErrorSuccess && *result == RootHandle(RootKey::ClassesRoot)) {
      *result = RootHandle(RootKey::CurrentUser);
    }
    return status;
  }
  RegStatus CreateKey(RegKey base, const char* sub, std::uint32_t access, RegKey* result,
                      std::uint32_t* disposition) override {
    return merged_.CreateKey(Classes(base), sub, access, result, disposition);
  }
  RegStatus DeleteKey(RegKey base, const char* sub) override {
    return merged_.DeleteKey(Classes(base), sub);
  }
  RegStatus QueryValue(RegKey key, const char* name, std::uint32_t* type, std::uint8_t* data,
                       std::uint32_t* size) override {
    return merged_.QueryValue(Classes(key), name, type, data, size);
  }
  RegStatus SetValue(RegKey key, const char* name, std::uint32_t type, const std::uint8_t* data,
                     std::uint32_t size) override {
    return merged_.SetValue(Classes(key), name, type, data, size);
  }
  RegStatus DeleteValue(RegKey key, const char* name) override {
    return merged_.DeleteValue(Classes(key), name);
  }
  RegStatus EnumKey(RegKey key, std::uint32_t index, char* name,
                    std::uint32_t* name_length) override {
    return merged_.EnumKey(Classes(key), index, name, name_length);
  }
  RegStatus EnumValue(RegKey key, std::uint32_t index, char* name, std::uint32_t* name_length,
                      std::uint32_t* type, std::uint8_t* data, std::uint32_t* size) override {
    return merged_.EnumValue(Classes(key), index, name, name_length, type, data, size);
  }
  RegStatus QueryInfoKey(RegKey key, std::uint32_t* subkeys,
                         std::uint32_t* max_subkey_length) override {
    return merged_.QueryInfoKey(Classes(key), subkeys, max_subkey_length);
  }
  RegStatus FlushKey(RegKey key) override { return merged_.FlushKey(Classes(key)); }
  RegStatus CloseKey(RegKey key) override { return merged_.CloseKey(Classes(key)); }

 protected:
  RegistryApi& Target() override { return merged_; }

 private:
  static RegKey Classes(RegKey key) {
    return key == RootHandle(RootKey::CurrentUser) ? RootHandle(RootKey::ClassesRoot) : key;
  }

  MemoryRegistry memory_;
  MergedClasses merged_;
};

constexpr const char* kMachineOnly =
    "Windows Registry Editor Version 5.00\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\.txt]\n@=\"txtfile\"\n";
constexpr const char* kBothEmpty =
    "Windows Registry Editor Version 5.00\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes]\n"
    "[HKEY_CURRENT_USER\\Software\\Classes]\n";
constexpr const char* kBothHoldingTheTestKey =
    "Windows Registry Editor Version 5.00\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\Software\\QuillmarkTest\\Machine Sub]\n"
    "\"m\"=\"machine\"\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\Software\\Machine Only]\n"
    "[HKEY_CURRENT_USER\\Software\\Classes\\Software\\QuillmarkTest\\User Sub\\Deeper]\n"
    "[HKEY_CURRENT_USER\\Software\\Classes\\Software\\User Only]\n\"u\"=\"user\"\n";

std::vector<StoreKind> MountedStores() {
  return {
      {"MemoryMountedBelowRoot", [] { return std::make_unique<MemoryMountedBelowRoot>(); }, false},
      {"HiveMountedAtRoot", [] { return std::make_unique<HiveMountedAtRoot>(); }, false},
      {"MergedMachineClassesOnly",
       [] { return std::make_unique<MergedClassesAsCurrentUser>(kMachineOnly, false); }, false},
      {"MergedBothEmpty",
       [] { return std::make_unique<MergedClassesAsCurrentUser>(kBothEmpty, true); }, false},
      {"MergedBothHoldingTheTestKey",
       [] { return std::make_unique<MergedClassesAsCurrentUser>(kBothHoldingTheTestKey, true); },
       false},
  };
}

INSTANTIATE_TEST_SUITE_P(Mounted, StoreConformance, ::testing::ValuesIn(MountedStores()),
                         StoreName);

}  // namespace
}  // namespace quillmark::testing::conformance
