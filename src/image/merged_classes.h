// HKEY_CLASSES_ROOT as Windows shows it to a user: the merged view of the machine's classes
// (HKEY_LOCAL_MACHINE\SOFTWARE\Classes) and the user's own (HKEY_CURRENT_USER\Software\Classes,
// the profile's UsrClass.dat), over a store that holds both. The other roots pass through.
//
// The rules are Microsoft's documented ones ("HKEY_CLASSES_ROOT Key" and "Merged View of
// HKEY_CLASSES_ROOT"):
// - the view holds every key of the user's tree, and every key of the machine's tree that the
//   user's tree does not duplicate; where both have a key, its subkeys are those of both (the
//   documents' example: CLSID\4 shows the subkeys of both trees);
// - the user's settings have priority: a key both trees have shows the user's values, and the
//   machine's values of that key are not shown;
// - a key written (made) under HKEY_CLASSES_ROOT is stored in the machine's tree;
// - a value written to a key that the user's tree has is stored there, else in the machine's.
// The documents leave open where a key goes that is made below a key of the user's tree. Made in
// the machine's tree it would reach every account, and a per-user key removed and put back (a
// backup imported) would come back machine-wide; so such a key goes to the user's tree, as the
// values of the key above it do. Below the root, which both trees have, keys are the machine's.
// The documents say nothing of removals either. Here a value is removed from the key whose values
// are shown, and a key from both trees, so that a key removed through the view is gone from it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "registry/registry_api.h"
#include "registry/registry_key_handle.h"

namespace quillmark {

class MergedClasses final : public RegistryApi {
 public:
  // Without user classes the view is the machine's classes alone. Views of one installation
  // share revision, which counts the keys made and removed through any of them, so that what one
  // of them listed is listed again once another changed the trees.
  MergedClasses(RegistryApi& store, bool user_classes,
                std::shared_ptr<std::uint64_t> revision = std::make_shared<std::uint64_t>(0));
  ~MergedClasses() override;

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
  bool DoubleByteCharacters() const override { return store_.DoubleByteCharacters(); }

 private:
  using Names = std::vector<std::string>;
  enum class Tree { User, Machine };
  // A key of the view: its path below HKEY_CLASSES_ROOT and the keys of the trees that have it.
  struct View {
    Names path;
    RegistryKeyHandle user;
    RegistryKeyHandle machine;
    std::uint32_t access = 0;
    Names listed;  // its subkeys, as of listing
    std::uint64_t listed_at = 0;
    bool is_listed = false;
  };
  // A handle of this store: a key of the view, or one of the store's own passed through.
  struct Handle {
    bool view = false;
    View key;
    RegKey inner = 0;
  };

  // A tree's root key, and a path below HKEY_CLASSES_ROOT as a path below that root.
  static RegKey TreeRoot(Tree tree);
  static std::string TreePath(Tree tree, const Names& path);
  // The view's key of a handle (the root's opened for the call), or null; access is what the
  // root's keys are opened with.
  View* ViewOf(RegKey handle, std::uint32_t access, View& root);
  RegKey Inner(RegKey handle) const;
  // A tree's key of the view's path below from: from's own key when it has one, else by path.
  RegStatus OpenTree(Tree tree, const View& from, std::string_view sub, const Names& path,
                     std::uint32_t access, RegistryKeyHandle& key);
  RegStatus OpenView(RegKey base, const char* sub, std::uint32_t access, bool create,
                     RegKey* result, std::uint32_t* disposition);
  // The tree a key the view does not have yet is made in.
  Tree TreeForNewKey(const Names& path);
  // The key whose values the view shows.
  RegKey Shown(const View& view) const;
  RegStatus Listed(View& view);
  RegKey Hand(Handle handle);

  RegistryApi& store_;
  bool user_classes_;
  std::shared_ptr<std::uint64_t> revision_;
  std::unordered_map<RegKey, Handle> handles_;
  RegKey next_handle_ = 0x1000;
  View root_listing_;  // the root's subkeys, listed once for every enumeration of them
};

}  // namespace quillmark
