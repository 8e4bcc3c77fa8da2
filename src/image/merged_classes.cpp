/*
 * Presents one merged classes root over a store, joining the user's Software\Classes tree and the
 * machine's SOFTWARE\Classes tree. Each key under it is a view holding that path's key in each
 * tree that has it. The user's key is the one shown for values, and the user's subkey names come
 * first in listings. Handles are numbered from a counter and map either to a view or to an inner
 * store key passed through for the other roots. Views cache their merged subkey listings and
 * rebuild them when the shared revision counter moves. Every create and delete counts up that
 * counter.
 */
#include "image/merged_classes.h"

#include <algorithm>
#include <string_view>

#include "core/ascii_case.h"
#include "registry/key_path.h"
#include "stores/memory_registry.h"

namespace quillmark {

namespace {

constexpr RootKey kUserRoot = RootKey::CurrentUser;
constexpr RootKey kMachineRoot = RootKey::LocalMachine;
// The paths below each tree's root at which its classes live; TreePath puts them before a view's
// path.
const std::vector<std::string> kUserClasses = {"Software", "Classes"};
const std::vector<std::string> kMachineClasses = {"SOFTWARE", "Classes"};

// Found, or not there: anything else stops the call.
bool Unexpected(RegStatus status) {
  // Any other status, such as access denied, is returned to the caller instead of counting the
  // tree as absent.
  return status != kErrorSuccess && status != kErrorFileNotFound;
}

}  // namespace

RegKey MergedClasses::TreeRoot(Tree tree) {
  return RootHandle(tree == Tree::User ? kUserRoot : kMachineRoot);
}

// Example: Tree::Machine with path {".txt"} joins the names SOFTWARE, Classes and .txt.
std::string MergedClasses::TreePath(Tree tree, const Names& path) {
  Names names = tree == Tree::User ? kUserClasses : kMachineClasses;
  names.insert(names.end(), path.begin(), path.end());
  return JoinKeyNames(names);
}

// revision is dereferenced on every create and delete, so it must not be null.
MergedClasses::MergedClasses(RegistryApi& store, bool user_classes,
                             std::shared_ptr<std::uint64_t> revision)
    : store_(store), user_classes_(user_classes), revision_(std::move(revision)) {}

MergedClasses::~MergedClasses() {
  for (auto& [handle, held] : handles_) {
    // Only pass-through handles own an inner key to close here; views hold their tree keys in
    // RegistryKeyHandle members instead.
    if (!held.view) store_.CloseKey(held.inner);
  }
}

RegKey MergedClasses::Hand(Handle handle) {
  const RegKey key = next_handle_;
  // Each handle is the counter's value before it steps by 4, so handles given out in turn differ.
  next_handle_ += 4;
  handles_.emplace(key, std::move(handle));
  return key;
}

RegKey MergedClasses::Inner(RegKey handle) const {
  // Other predefined roots pass through as themselves. The classes root, a view handle or an
  // unknown handle give 0, which callers turn into an invalid-handle status.
  if (IsPredefinedHandle(handle) && handle != RootHandle(RootKey::ClassesRoot)) return handle;
  const auto it = handles_.find(handle);
  return it == handles_.end() || it->second.view ? 0 : it->second.inner;
}

// Gives the view behind a handle, or null when the handle is not a view. For the classes root the
// caller's View is filled afresh on each call with both Classes keys, and its path stays empty.
MergedClasses::View* MergedClasses::ViewOf(RegKey handle, std::uint32_t access, View& root) {
  if (handle == RootHandle(RootKey::ClassesRoot)) {
    // The root's keys, opened for this call only: the view's root always exists.
    root.access = kKeyAllAccess;
    root.user.reset();
    root.machine.reset();
    RegKey key = 0;
    if (user_classes_ && store_.OpenKey(TreeRoot(Tree::User), TreePath(Tree::User, {}).c_str(),
                                        access, &key) == kErrorSuccess) {
      root.user = RegistryKeyHandle(store_, key);
    }
    // A tree whose Classes key cannot be opened is left empty rather than failing the call.
    if (store_.OpenKey(TreeRoot(Tree::Machine), TreePath(Tree::Machine, {}).c_str(), access,
                       &key) == kErrorSuccess) {
      root.machine = RegistryKeyHandle(store_, key);
    }
    return &root;
  }
  const auto it = handles_.find(handle);
  return it != handles_.end() && it->second.view ? &it->second.key : nullptr;
}

// Opens one tree's key for a view. When the base view has that tree's key, it opens by sub from
// there. Otherwise it opens from the tree's root by the full path, so a key that only the other
// tree had at the base can still be reached.
RegStatus MergedClasses::OpenTree(Tree tree, const View& from, std::string_view sub,
                                  const Names& path, std::uint32_t access, RegistryKeyHandle& key) {
  // With user classes off, the user tree is always reported absent.
  if (tree == Tree::User && !user_classes_) return kErrorFileNotFound;
  const RegistryKeyHandle& own = tree == Tree::User ? from.user : from.machine;
  RegKey opened = 0;
  const RegStatus status =
      own ? store_.OpenKey(own.get(), std::string(sub).c_str(), access, &opened)
          : store_.OpenKey(TreeRoot(tree), TreePath(tree, path).c_str(), access, &opened);
  if (status == kErrorSuccess) key = RegistryKeyHandle(store_, opened);
  return status;
}

MergedClasses::Tree MergedClasses::TreeForNewKey(const Names& path) {
  // The nearest key above it that either tree has decides: the user's when the user's tree has
  // it, as its values are; below the root, which both trees have, the machine's.
  for (std::size_t length = path.size() - 1; length > 0; --length) {
    // Example: creating a\b\c tries a\b, then a, each in the user tree first; if neither tree has
    // either, the machine tree takes it.
    const Names above(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(length));
    for (const Tree tree : {Tree::User, Tree::Machine}) {
      if (tree == Tree::User && !user_classes_) continue;
      RegKey key = 0;
      if (store_.OpenKey(TreeRoot(tree), TreePath(tree, above).c_str(), kKeyRead, &key) ==
          kErrorSuccess) {
        // Opened only to test that the key exists, then closed at once.
        store_.CloseKey(key);
        return tree;
      }
    }
  }
  return Tree::Machine;
}

RegStatus MergedClasses::OpenKey(RegKey base, const char* sub, std::uint32_t access,
                                 RegKey* result) {
  // OpenKey and CreateKey both go through OpenView, differing only in create.
  return OpenView(base, sub, access, false, result, nullptr);
}

RegStatus MergedClasses::CreateKey(RegKey base, const char* sub, std::uint32_t access,
                                   RegKey* result, std::uint32_t* disposition) {
  return OpenView(base, sub, access, true, result, disposition);
}

RegStatus MergedClasses::OpenView(RegKey base, const char* sub_text, std::uint32_t access,
                                  bool create, RegKey* result, std::uint32_t* disposition) {
  if (result == nullptr) return kErrorInvalidParameter;
  View root;
  // For the classes root the trees' keys are opened with read rights only, as they serve just as
  // bases for the open below.
  View* from = ViewOf(base, kKeyRead, root);
  if (from == nullptr) {
    // Not a view: a key of another root or a pass-through handle is opened in the store directly.
    // A predefined key the store gives back is returned as it is; any other key is wrapped in a
    // new pass-through handle.
    const RegKey inner = Inner(base);
    if (inner == 0) return kErrorInvalidHandle;
    RegKey opened = 0;
    const RegStatus status = create
                                 ? store_.CreateKey(inner, sub_text, access, &opened, disposition)
                                 : store_.OpenKey(inner, sub_text, access, &opened);
    // Counted whether or not the create succeeded, so every cached listing is rebuilt on its next
    // use.
    if (create) ++*revision_;  // the trees of the view may have changed through the other roots
    if (status != kErrorSuccess) return status;
    *result = IsPredefinedHandle(opened) ? opened : Hand(Handle{false, {}, opened});
    return kErrorSuccess;
  }
  const std::string_view sub = sub_text != nullptr ? sub_text : "";
  Names names;
  const SubkeyCall call = create ? SubkeyCall::CreateOrRemove : SubkeyCall::Open;
  if (const RegStatus status = SubkeyPathNames(base, sub, call, names); status != kErrorSuccess) {
    return status;
  }
  Names path = from->path;
  path.insert(path.end(), names.begin(), names.end());
  // Example: a view at {".txt"} opened with sub ShellNew has the path {".txt", "ShellNew"}, which
  // must stay within kMaxKeyDepth names.
  if (path.size() > kMaxKeyDepth) return kErrorInvalidParameter;
  if (names.empty() && !create && base == RootHandle(RootKey::ClassesRoot)) {
    *result = base;  // a root opened with an empty path gives itself back
    return kErrorSuccess;
  }
  View opened;
  opened.path = std::move(path);
  opened.access = access;
  // Both trees are tried; a tree lacking the key leaves its handle empty, and any other failure
  // ends the call.
  const RegStatus user = OpenTree(Tree::User, *from, sub, opened.path, access, opened.user);
  if (Unexpected(user)) return user;
  const RegStatus machine =
      OpenTree(Tree::Machine, *from, sub, opened.path, access, opened.machine);
  if (Unexpected(machine)) return machine;
  std::uint32_t how = kRegOpenedExistingKey;
  // Only when neither tree has the key is one made, in the tree TreeForNewKey picks, from its root
  // by the full path; disposition then reports what the store's create reported.
  if (!opened.user && !opened.machine) {
    if (!create) return kErrorFileNotFound;
    const Tree tree = TreeForNewKey(opened.path);
    RegKey made = 0;
    const RegStatus status =
        store_.CreateKey(TreeRoot(tree), TreePath(tree, opened.path).c_str(), access, &made, &how);
    if (status != kErrorSuccess) return status;
    (tree == Tree::User ? opened.user : opened.machine) = RegistryKeyHandle(store_, made);
    ++*revision_;
  }
  if (disposition != nullptr) *disposition = how;
  *result = Hand(Handle{true, std::move(opened), 0});
  return kErrorSuccess;
}

RegStatus MergedClasses::CloseKey(RegKey handle) {
  // Predefined roots are never closed. A view's tree keys go with its map entry; a pass-through
  // key is closed in the store, and the handle is dropped whatever that returns.
  if (IsPredefinedHandle(handle)) return kErrorSuccess;
  const auto it = handles_.find(handle);
  if (it == handles_.end()) return kErrorInvalidHandle;
  const RegStatus status = it->second.view ? kErrorSuccess : store_.CloseKey(it->second.inner);
  handles_.erase(it);
  return status;
}

RegStatus MergedClasses::FlushKey(RegKey handle) {
  View root;
  const View* view = ViewOf(handle, kKeyRead, root);
  if (view == nullptr) {
    const RegKey inner = Inner(handle);
    return inner != 0 ? store_.FlushKey(inner) : kErrorInvalidHandle;
  }
  // Flushes the user's key, then the machine's, stopping at the first failure.
  for (const RegistryKeyHandle* tree : {&view->user, &view->machine}) {
    if (!*tree) continue;
    if (const RegStatus status = store_.FlushKey(tree->get()); status != kErrorSuccess) {
      return status;
    }
  }
  return kErrorSuccess;
}

RegKey MergedClasses::Shown(const View& view) const {
  // The user's key hides the machine's for values whenever the user tree has the key: the
  // machine's values are then neither read nor changed through this view.
  return view.user ? view.user.get() : view.machine.get();
}

RegStatus MergedClasses::QueryValue(RegKey handle, const char* name, std::uint32_t* type,
                                    std::uint8_t* data, std::uint32_t* size) {
  View root;
  const View* view = ViewOf(handle, kKeyRead, root);
  const RegKey key = view != nullptr ? Shown(*view) : Inner(handle);
  // Only the classes root's view can lack both trees, when neither Classes key opened; reading it
  // then gives not found.
  if (key == 0) return view != nullptr ? kErrorFileNotFound : kErrorInvalidHandle;
  return store_.QueryValue(key, name, type, data, size);
}

RegStatus MergedClasses::SetValue(RegKey handle, const char* name, std::uint32_t type,
                                  const std::uint8_t* data, std::uint32_t size) {
  View root;
  // All rights, so that the root's trees are opened in a way that can take writes.
  const View* view = ViewOf(handle, kKeyAllAccess, root);
  const RegKey key = view != nullptr ? Shown(*view) : Inner(handle);
  // With no key in either tree, a view refuses the write rather than making a key.
  if (key == 0) return view != nullptr ? kErrorAccessDenied : kErrorInvalidHandle;
  return store_.SetValue(key, name, type, data, size);
}

RegStatus MergedClasses::DeleteValue(RegKey handle, const char* name) {
  View root;
  const View* view = ViewOf(handle, kKeyAllAccess, root);
  const RegKey key = view != nullptr ? Shown(*view) : Inner(handle);
  if (key == 0) return view != nullptr ? kErrorFileNotFound : kErrorInvalidHandle;
  return store_.DeleteValue(key, name);
}

RegStatus MergedClasses::EnumValue(RegKey handle, std::uint32_t index, char* name,
                                   std::uint32_t* name_length, std::uint32_t* type,
                                   std::uint8_t* data, std::uint32_t* size) {
  View root;
  const View* view = ViewOf(handle, kKeyRead, root);
  const RegKey key = view != nullptr ? Shown(*view) : Inner(handle);
  // Only the shown tree's values are listed, so the machine's values under a key the user tree
  // also has are left out.
  if (key == 0) return view != nullptr ? kErrorNoMoreItems : kErrorInvalidHandle;
  return store_.EnumValue(key, index, name, name_length, type, data, size);
}

RegStatus MergedClasses::DeleteKey(RegKey base, const char* sub_text) {
  View root;
  View* from = ViewOf(base, kKeyRead, root);
  if (from == nullptr) {
    const RegKey inner = Inner(base);
    if (inner == 0) return kErrorInvalidHandle;
    // Counted before the delete, whatever its result.
    ++*revision_;
    return store_.DeleteKey(inner, sub_text);
  }
  const std::string_view sub = sub_text != nullptr ? sub_text : "";
  Names names;
  if (const RegStatus status = SubkeyPathNames(base, sub, SubkeyCall::CreateOrRemove, names);
      status != kErrorSuccess) {
    return status;
  }
  View target;
  target.path = from->path;
  target.path.insert(target.path.end(), names.begin(), names.end());
  if (target.path.empty()) return kErrorAccessDenied;  // the root itself
  const RegStatus user = OpenTree(Tree::User, *from, sub, target.path, kKeyRead, target.user);
  if (Unexpected(user)) return user;
  const RegStatus machine =
      OpenTree(Tree::Machine, *from, sub, target.path, kKeyRead, target.machine);
  if (Unexpected(machine)) return machine;
  if (!target.user && !target.machine) return kErrorFileNotFound;
  // Listing both trees refuses deleting a key that has subkeys in either of them.
  if (const RegStatus status = Listed(target); status != kErrorSuccess) return status;
  if (!target.listed.empty()) return kErrorAccessDenied;  // a key with subkeys stays
  // Which trees hold the key is kept, then the view's handles on it are released before the
  // deletes.
  const bool trees[] = {static_cast<bool>(target.user), static_cast<bool>(target.machine)};
  target.user.reset();
  target.machine.reset();
  ++*revision_;
  // Deleted from the user tree, then from the machine tree. Each delete goes from the base's own
  // key when the base has one, and from the tree's root otherwise. A failure in the machine tree
  // leaves the user's key already deleted.
  for (const Tree tree : {Tree::User, Tree::Machine}) {
    if (!trees[tree == Tree::User ? 0 : 1]) continue;
    const RegistryKeyHandle& own = tree == Tree::User ? from->user : from->machine;
    const RegStatus status =
        own ? store_.DeleteKey(own.get(), std::string(sub).c_str())
            : store_.DeleteKey(TreeRoot(tree), TreePath(tree, target.path).c_str());
    if (status != kErrorSuccess) return status;
  }
  return kErrorSuccess;
}

RegStatus MergedClasses::Listed(View& view) {
  // The cached list is reused while the revision is still the one it was built at.
  if (view.is_listed && view.listed_at == *revision_) return kErrorSuccess;
  Names names;
  for (const RegistryKeyHandle* tree : {&view.user, &view.machine}) {
    if (!*tree) continue;
    // Listed through a handle of its own: the rights of the view's handle are checked apart.
    RegKey reader = 0;
    if (const RegStatus status = store_.OpenKey(tree->get(), "", kKeyRead, &reader);
        status != kErrorSuccess) {
      return status;
    }
    const RegistryKeyHandle held(store_, reader);
    // Only the user's names are checked against, so user Foo and machine foo are listed once, as
    // Foo.
    const std::size_t users = names.size();  // the user's names come first and win
    for (std::uint32_t index = 0;; ++index) {
      char buffer[2 * kMaxKeyNameLength + 1];
      // length goes in as the buffer's size and comes back as the name's length, which the
      // string_view below takes.
      std::uint32_t length = sizeof buffer;
      const RegStatus status = store_.EnumKey(reader, index, buffer, &length);
      if (status == kErrorNoMoreItems) break;
      if (status != kErrorSuccess) return status;
      const std::string_view name(buffer, length);
      const auto first = names.begin();
      const auto last = names.begin() + static_cast<std::ptrdiff_t>(users);
      if (std::none_of(first, last, [&](const std::string& n) { return EqualsNoCase(n, name); })) {
        names.emplace_back(name);
      }
    }
  }
  // Sorted without regard to case, so EnumKey's indexes follow this order rather than either
  // tree's own.
  std::sort(names.begin(), names.end(), NoCaseLess{});
  view.listed = std::move(names);
  view.listed_at = *revision_;
  view.is_listed = true;
  return kErrorSuccess;
}

RegStatus MergedClasses::EnumKey(RegKey handle, std::uint32_t index, char* name,
                                 std::uint32_t* name_length) {
  // root_listing_ is a member so the root's cached listing lasts between calls; ViewOf reopens its
  // trees each time but leaves listed and listed_at as they were.
  View* view = ViewOf(handle, kKeyRead, root_listing_);
  if (view == nullptr) {
    const RegKey inner = Inner(handle);
    return inner != 0 ? store_.EnumKey(inner, index, name, name_length) : kErrorInvalidHandle;
  }
  // The rights the view was opened with are checked here, because Listed reads through a read
  // handle of its own.
  if ((view->access & kKeyEnumerateSubKeys) == 0) return kErrorAccessDenied;
  if (name == nullptr || name_length == nullptr) return kErrorInvalidParameter;
  if (const RegStatus status = Listed(*view); status != kErrorSuccess) return status;
  // Example: with listed {a, B, c}, index 3 gives no more items.
  if (index >= view->listed.size()) return kErrorNoMoreItems;
  return CopyName(view->listed[index], name, name_length);
}

RegStatus MergedClasses::QueryInfoKey(RegKey handle, std::uint32_t* subkeys,
                                      std::uint32_t* max_subkey_length) {
  View* view = ViewOf(handle, kKeyRead, root_listing_);
  if (view == nullptr) {
    const RegKey inner = Inner(handle);
    return inner != 0 ? store_.QueryInfoKey(inner, subkeys, max_subkey_length)
                      : kErrorInvalidHandle;
  }
  if ((view->access & kKeyInfoRights) == 0) return kErrorAccessDenied;
  if (const RegStatus status = Listed(*view); status != kErrorSuccess) return status;
  // Counted from the merged list, so a name in both trees counts once.
  SubkeysInfo(view->listed, DoubleByteCharacters(), subkeys, max_subkey_length);
  return kErrorSuccess;
}

}  // namespace quillmark
