/*
 * OverlayRegistry records changes on top of another RegistryApi store and never writes to that
 * store. A Node tree mirrors the keys that have been touched. A backed node stands for a key the
 * store has. Other nodes were made here. Each node keeps its value edits in changes and its
 * deleted subkey names in removed_names. Reads consult these first and fall through to the store
 * only for backed nodes. A handle maps to a node, its access, and sometimes an open store handle.
 * revision_ invalidates cached subkey listings. ChangedRegion and Changes walk the tree to produce
 * before/after snapshots and a change list.
 */
#include "stores/overlay_registry.h"

#include <algorithm>

#include "registry/key_path.h"
#include "stores/registry_reading.h"

namespace quillmark {

namespace {

// ClassesRoot maps to 0, CurrentUser to 1 and LocalMachine to 2, as in MemoryRegistry.
std::size_t RootIndex(RootKey root) {
  return static_cast<std::uint32_t>(root) - static_cast<std::uint32_t>(RootKey::ClassesRoot);
}

const char* OrEmpty(const char* text) { return text != nullptr ? text : ""; }

// Makes the key in a registry of our own, with the values given.
void PutKey(MemoryRegistry& into, RootKey root, const std::vector<std::string>& path,
            const std::vector<std::pair<std::string, MemoryRegistry::StoredValue>>& values) {
  // Starts from the root handle. A non-empty path is created in one call as a joined path, and the
  // new handle replaces the root one before the values are set.
  RegistryKeyHandle key(into, RootHandle(root));
  if (!path.empty()) {
    RegKey made = 0;
    std::uint32_t disposition = 0;
    into.CreateKey(RootHandle(root), JoinKeyNames(path).c_str(), kKeyAllAccess, &made,
                   &disposition);
    key = RegistryKeyHandle(into, made);
  }
  for (const auto& [name, value] : values) {
    into.SetValue(key.get(), name.c_str(), value.type, value.data.data(),
                  static_cast<std::uint32_t>(value.data.size()));
  }
}

}  // namespace

// Roots are backed, since the store always has them. Without a root_rights function every access
// is granted.
OverlayRegistry::OverlayRegistry(RegistryApi& store, RootRights root_rights)
    : store_(store), root_rights_(std::move(root_rights)) {
  for (RootKey root : kRootKeys) {
    auto node = std::make_shared<Node>();
    node->name = std::string(RootName(root));
    node->root = root;
    node->backed = true;
    roots_[RootIndex(root)] = std::move(node);
  }
}

OverlayRegistry::~OverlayRegistry() = default;

bool OverlayRegistry::DoubleByteCharacters() const { return store_.DoubleByteCharacters(); }

bool OverlayRegistry::RootGrants(RootKey root, std::uint32_t access) const {
  return !root_rights_ || root_rights_(root, access);
}

// A root yields a fresh Base whose access comes from the rights function and whose store key is
// the predefined handle itself. Other handles yield their stored node, access and store handle.
bool OverlayRegistry::FindBase(RegKey key, Base& base) {
  for (RootKey root : kRootKeys) {
    if (key == RootHandle(root)) {
      base.node = roots_[RootIndex(root)];
      base.access = RootGrants(root, kKeyAllAccess) ? kKeyAllAccess : kKeyRead;
      base.store_key = key;
      return true;
    }
  }
  auto it = handles_.find(key);
  if (it == handles_.end()) return false;
  base.node = it->second.node;
  base.access = it->second.access;
  base.store_key = it->second.store_key.get();
  return true;
}

RegStatus OverlayRegistry::ValueNode(RegKey key, std::uint32_t any_of, Base& base) {
  if (!FindBase(key, base)) return kErrorInvalidHandle;
  if ((base.access & any_of) == 0) return kErrorAccessDenied;
  if (base.node->removed) return kErrorKeyDeleted;
  return kErrorSuccess;
}

// Collects names from the node up to, but not including, the root. C under A\B gives {A, B, C},
// and a root gives an empty list.
OverlayRegistry::Names OverlayRegistry::PathOf(const Node& node) {
  Names names;
  for (const Node* n = &node; n->parent != nullptr; n = n->parent) names.push_back(n->name);
  std::reverse(names.begin(), names.end());
  return names;
}

// The empty path on a root gives the store's predefined handle. A failed open gives an empty
// handle that tests false.
RegistryKeyHandle OverlayRegistry::OpenStoreKey(const Node& node, const Names& below,
                                                std::uint32_t access) {
  Names path = PathOf(node);
  path.insert(path.end(), below.begin(), below.end());
  if (path.empty()) return RegistryKeyHandle(store_, RootHandle(node.root));
  RegKey key = 0;
  if (store_.OpenKey(RootHandle(node.root), JoinKeyNames(path).c_str(), access, &key) !=
      kErrorSuccess) {
    return {};
  }
  return RegistryKeyHandle(store_, key);
}

bool OverlayRegistry::StorePresent(const Node& node, const Names& below) {
  return static_cast<bool>(OpenStoreKey(node, below, kKeyRead));
}

// A root answers from the rights function, because the store gives a root handle back unasked. Any
// other key is tested by actually opening it with that access.
bool OverlayRegistry::StoreGrants(const Node& node, std::uint32_t access) {
  if (node.parent == nullptr) return RootGrants(node.root, access);
  return static_cast<bool>(OpenStoreKey(node, {}, access));
}

OverlayRegistry::Node* OverlayRegistry::Child(const Node& parent, std::string_view name) {
  auto it = std::lower_bound(parent.children.begin(), parent.children.end(), name,
                             [](const std::shared_ptr<Node>& node, std::string_view wanted) {
                               return CompareNoCase(node->name, wanted) < 0;
                             });
  return (it != parent.children.end() && EqualsNoCase((*it)->name, name)) ? it->get() : nullptr;
}

// Finds the owning shared_ptr by address among the parent's children; roots come from roots_.
std::shared_ptr<OverlayRegistry::Node> OverlayRegistry::SharedOf(Node& node) {
  if (node.parent == nullptr) return roots_[RootIndex(node.root)];
  for (const auto& child : node.parent->children) {
    if (child.get() == &node) return child;
  }
  return nullptr;
}

OverlayRegistry::Node* OverlayRegistry::AddChild(Node& parent, const std::string& name,
                                                 bool backed) {
  // Only unbacked nodes add a name the store's listing lacks, so only they bump the revision and
  // invalidate cached listings.
  if (!backed) ++revision_;  // a key the store's listing lacks
  auto node = std::make_shared<Node>();
  node->name = name;
  node->root = parent.root;
  node->parent = &parent;
  node->depth = parent.depth + 1;
  node->backed = backed;
  Node* raw = node.get();
  auto it = std::lower_bound(parent.children.begin(), parent.children.end(), name,
                             [](const std::shared_ptr<Node>& n, const std::string& wanted) {
                               return CompareNoCase(n->name, wanted) < 0;
                             });
  parent.children.insert(it, std::move(node));
  return raw;
}

// True when the store alone can answer for the path. At the first name with no child node, deeper
// names are unknown here, so the result depends only on whether that name was removed. For
// example, with names {A, B}, a backed child A lacking child B, and B not removed, the result is
// true.
bool OverlayRegistry::Pure(const Node& base, const Names& names) const {
  if (!base.backed) return false;
  const Node* node = &base;
  for (const std::string& name : names) {
    const Node* child = Child(*node, name);
    if (child == nullptr) return !node->removed_names.contains(name);
    if (!child->backed) return false;
    node = child;
  }
  return true;
}

// Adds backed nodes for missing names without asking the store; the callers first confirm the path
// in the store.
OverlayRegistry::Node* OverlayRegistry::MaterializeBacked(Node& base, const Names& names) {
  Node* node = &base;
  for (const std::string& name : names) {
    Node* child = Child(*node, name);
    node = child != nullptr ? child : AddChild(*node, name, true);
  }
  return node;
}

// Marks the node and every ancestor, roots included. CollectChanges ignores the flag on roots.
void OverlayRegistry::MarkMade(Node* node) {
  for (; node != nullptr; node = node->parent) node->made = true;
}

// The handle shares ownership of the node, so a removed node stays alive for handles still holding
// it.
RegKey OverlayRegistry::AddHandle(Node& node, std::uint32_t access, RegistryKeyHandle store_key) {
  const RegKey handle = next_handle_;
  next_handle_ += 4;
  handles_.emplace(handle, Handle{SharedOf(node), access, std::move(store_key)});
  return handle;
}

RegStatus OverlayRegistry::OpenKey(RegKey base, const char* sub, std::uint32_t access,
                                   RegKey* result) {
  return OpenOrCreate(base, sub, access, false, result, nullptr);
}

RegStatus OverlayRegistry::CreateKey(RegKey base, const char* sub, std::uint32_t access,
                                     RegKey* result, std::uint32_t* disposition) {
  return OpenOrCreate(base, sub, access, true, result, disposition);
}

RegStatus OverlayRegistry::OpenOrCreate(RegKey base_key, const char* sub_text, std::uint32_t access,
                                        bool create, RegKey* result, std::uint32_t* disposition) {
  std::string_view sub = OrEmpty(sub_text);
  if (result == nullptr) return kErrorInvalidParameter;
  Base base;
  if (!FindBase(base_key, base)) return kErrorInvalidHandle;
  if (base.node->removed) return kErrorKeyDeleted;
  Names names;
  const SubkeyCall call = create ? SubkeyCall::CreateOrRemove : SubkeyCall::Open;
  if (RegStatus status = SubkeyPathNames(base_key, sub, call, names); status != kErrorSuccess) {
    return status;
  }
  if (base.node->depth + names.size() > kMaxKeyDepth) return kErrorInvalidParameter;
  if (names.empty() && !create && IsPredefinedHandle(base_key)) {
    *result = base_key;  // a root opened with an empty path gives itself back
    return kErrorSuccess;
  }
  // Every successful path passes through here. With create set, all ancestors are marked made even
  // when the key already existed.
  const auto opened = [&](Node& node, RegistryKeyHandle store_key, std::uint32_t how) {
    if (create) MarkMade(&node);
    if (disposition != nullptr) *disposition = how;
    *result = AddHandle(node, access, std::move(store_key));
    return kErrorSuccess;
  };

  if (Pure(*base.node, names)) {
    // Nothing changed on the way: the store itself answers, for the rights as well.
    if (names.empty() && base.node->parent == nullptr) {
      // A further handle to a root: the store would give its predefined handle back unasked.
      if (!RootGrants(base.node->root, access)) return kErrorAccessDenied;
      return opened(*base.node, RegistryKeyHandle(store_, RootHandle(base.node->root)),
                    kRegOpenedExistingKey);
    }
    RegKey store_key = 0;
    // The store resolves the caller's own path from the base's store handle and checks the rights
    // itself.
    const RegStatus status =
        store_.OpenKey(base.store_key, std::string(sub).c_str(), access, &store_key);
    if (status == kErrorSuccess) {
      return opened(*MaterializeBacked(*base.node, names), RegistryKeyHandle(store_, store_key),
                    kRegOpenedExistingKey);
    }
    // Other failures, such as access denied or a bad path, pass through unchanged.
    if (!create || status != kErrorFileNotFound) return status;
    // The deepest key that exists must let subkeys be made below it.
    std::size_t found = 0;
    // Probes ever longer prefixes. With names {A, B, C} and only A in the store, found ends at 1.
    // The loop never tests the full path, which is already known to be missing.
    while (found + 1 < names.size() &&
           StorePresent(*base.node, Names(names.begin(), names.begin() + found + 1))) {
      ++found;
    }
    Node* parent = MaterializeBacked(*base.node, Names(names.begin(), names.begin() + found));
    // Making a key needs the create-subkey right on the deepest existing store key.
    if (!StoreGrants(*parent, kKeyCreateSubKey)) return kErrorAccessDenied;
    // The new nodes are unbacked, and each one bumps revision_.
    for (std::size_t i = found; i < names.size(); ++i) parent = AddChild(*parent, names[i], false);
    return opened(*parent, {}, kRegCreatedNewKey);
  }

  // Changed on the way: below a key made or removed here, so nothing of the store lies beneath.
  Node* node = base.node.get();
  std::size_t i = 0;
  for (; i < names.size(); ++i) {
    Node* child = Child(*node, names[i]);
    if (child == nullptr) break;
    node = child;
  }
  // The whole path was found among the nodes, so the key opens without a store handle.
  if (i == names.size()) return opened(*node, {}, kRegOpenedExistingKey);
  if (!create) return kErrorFileNotFound;
  // An unbacked node needs no store right. A backed one, such as a key with a removed name below
  // it, asks the store for the create right.
  if (node->backed && !StoreGrants(*node, kKeyCreateSubKey)) return kErrorAccessDenied;
  for (; i < names.size(); ++i) node = AddChild(*node, names[i], false);
  return opened(*node, {}, kRegCreatedNewKey);
}

RegStatus OverlayRegistry::CloseKey(RegKey key) {
  if (IsPredefinedHandle(key)) return kErrorSuccess;
  return handles_.erase(key) == 1 ? kErrorSuccess : kErrorInvalidHandle;
}

RegStatus OverlayRegistry::FlushKey(RegKey key) {
  Base base;
  if (!FindBase(key, base)) return kErrorInvalidHandle;
  return base.node->removed ? kErrorKeyDeleted : kErrorSuccess;
}

RegStatus OverlayRegistry::QueryValue(RegKey key, const char* name_text, std::uint32_t* type,
                                      std::uint8_t* data, std::uint32_t* size) {
  const std::string name = OrEmpty(name_text);
  Base base;
  if (RegStatus status = ValueNode(key, kKeyQueryValue, base); status != kErrorSuccess) {
    return status;
  }
  // A change with a value answers from the overlay. A change without one is a deletion, which
  // gives kErrorFileNotFound even when the store still has the value.
  auto it = base.node->changes.find(name);
  if (it != base.node->changes.end()) {
    return it->second.value ? CopyStoredValue(*it->second.value, type, data, size)
                            : kErrorFileNotFound;
  }
  if (!base.node->backed) return kErrorFileNotFound;
  return store_.QueryValue(base.store_key, name.c_str(), type, data, size);
}

RegStatus OverlayRegistry::SetValue(RegKey key, const char* name_text, std::uint32_t type,
                                    const std::uint8_t* data, std::uint32_t size) {
  const std::string name = OrEmpty(name_text);
  Base base;
  if (RegStatus status = ValueNode(key, kKeySetValue, base); status != kErrorSuccess) {
    return status;
  }
  if (name.size() > kMaxValueNameLength || (data == nullptr && size > 0)) {
    return kErrorInvalidParameter;
  }
  // Copies the caller's data. A null pointer with size 0 gives an empty value.
  MemoryRegistry::StoredValue value{type, std::vector<std::uint8_t>(data, data + size)};
  auto it = base.node->changes.find(name);
  if (it == base.node->changes.end()) {
    base.node->changes.emplace(name, Change{name, std::move(value), false});
  } else {
    // A value replacing a deletion marker takes this call's spelling of the name. An existing
    // value keeps its first spelling.
    if (!it->second.value) it->second.name = name;  // a new value, spelt anew
    it->second.value = std::move(value);
  }
  return kErrorSuccess;
}

RegStatus OverlayRegistry::DeleteValue(RegKey key, const char* name_text) {
  const std::string name = OrEmpty(name_text);
  Base base;
  if (RegStatus status = ValueNode(key, kKeySetValue, base); status != kErrorSuccess) {
    return status;
  }
  Node& node = *base.node;
  auto it = node.changes.find(name);
  // Presence comes from the change when there is one. Otherwise, for a backed node, a fresh read
  // handle asks the store.
  bool present = false;
  if (it != node.changes.end()) {
    present = it->second.value.has_value();
  } else if (node.backed) {
    RegistryKeyHandle reader = OpenStoreKey(node, {}, kKeyRead);
    std::uint32_t value_type = 0;
    std::uint32_t value_size = 0;
    present = reader && store_.QueryValue(reader.get(), name.c_str(), &value_type, nullptr,
                                          &value_size) == kErrorSuccess;
  }
  if (!present) return kErrorFileNotFound;
  // An unbacked node has nothing in the store to hide, so its change is dropped outright. A backed
  // node keeps a marker without a value that hides the store's value.
  if (!node.backed) {
    node.changes.erase(it);
  } else if (it == node.changes.end()) {
    node.changes.emplace(name, Change{name, std::nullopt, true});
  } else {
    it->second.value.reset();
    it->second.hides_store = true;
  }
  return kErrorSuccess;
}

RegStatus OverlayRegistry::DeleteKey(RegKey base_key, const char* sub_text) {
  const std::string_view sub = OrEmpty(sub_text);
  Base base;
  if (!FindBase(base_key, base)) return kErrorInvalidHandle;
  if (base.node->removed) return kErrorKeyDeleted;
  Names names;
  if (RegStatus status = SubkeyPathNames(base_key, sub, SubkeyCall::CreateOrRemove, names);
      status != kErrorSuccess) {
    return status;
  }
  Node* target = base.node.get();
  // Follows the existing nodes. At the first missing one, the rest of the path must exist in the
  // store and not be removed; it is then added as backed nodes.
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (Node* child = Child(*target, names[i])) {
      target = child;
      continue;
    }
    const Names rest(names.begin() + static_cast<std::ptrdiff_t>(i), names.end());
    if (!target->backed || target->removed_names.contains(names[i]) ||
        !StorePresent(*target, rest)) {
      return kErrorFileNotFound;
    }
    target = MaterializeBacked(*target, rest);
    break;
  }
  // A root, a key with subkeys, or a right the store would refuse.
  if (target->parent == nullptr || !SubkeysOf(*target).empty() ||
      (target->backed && !StoreGrants(*target, kDeleteRight))) {
    return kErrorAccessDenied;
  }
  Node& parent = *target->parent;
  // Bumps the revision because a name disappears from a listing, which makes cached listings
  // stale.
  ++revision_;
  // The removed name then hides the store's key in listings and in Pure, even if the target was
  // unbacked.
  parent.removed_names.insert(target->name);
  target->removed = true;
  target->parent = nullptr;
  parent.children.erase(std::find_if(parent.children.begin(), parent.children.end(),
                                     [&](const auto& child) { return child.get() == target; }));
  return kErrorSuccess;
}

// A cached listing is reused while revision_ is unchanged. The result is the store's names minus
// removed ones, plus unbacked children, sorted case-insensitively. A store key that was removed
// and then recreated here appears once, as an unbacked child.
const OverlayRegistry::Names& OverlayRegistry::SubkeysOf(Node& node) {
  if (node.is_listed && node.listed_at == revision_) return node.listed;
  Names names;
  if (node.backed) {
    if (RegistryKeyHandle reader = OpenStoreKey(node, {}, kKeyRead)) {
      for (std::string& name : SubkeyNames(store_, reader.get())) {
        if (!node.removed_names.contains(name)) names.push_back(std::move(name));
      }
    }
  }
  for (const auto& child : node.children) {
    if (!child->backed) names.push_back(child->name);
  }
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return CompareNoCase(a, b) < 0; });
  node.listed = std::move(names);
  node.listed_at = revision_;
  node.is_listed = true;
  return node.listed;
}

std::vector<std::pair<std::string, MemoryRegistry::StoredValue>> OverlayRegistry::ValuesOf(
    const Node& node) {
  std::vector<std::pair<std::string, MemoryRegistry::StoredValue>> values;
  // Records every name the store lists, compared without case, so the second loop can tell
  // overlay-only values apart.
  std::set<std::string, NoCaseLess> in_store;
  if (node.backed) {
    if (RegistryKeyHandle reader = OpenStoreKey(node, {}, kKeyRead)) {
      for (const std::string& name : ValueNames(store_, reader.get())) {
        in_store.insert(name);
        auto change = node.changes.find(name);
        if (change == node.changes.end()) {
          // An unchanged store value is read from the store. A read that yields nothing drops it
          // from the list.
          if (auto value = ReadStoredValue(store_, reader.get(), name)) {
            values.emplace_back(name, std::move(*value));
          }
        } else if (!change->second.hides_store && change->second.value) {
          values.emplace_back(name, *change->second.value);  // the store's spelling stays
        }
      }
    }
  }
  for (const auto& [name, change] : node.changes) {
    // Adds values the store lacks and values set after a store value was deleted. For example,
    // store "Color" deleted and then set as "COLOR" is listed as "COLOR".
    if (change.value && (change.hides_store || !in_store.contains(name))) {
      values.emplace_back(change.name, *change.value);
    }
  }
  // Sorting gives EnumValue a fixed order, as long as nothing changes between its calls.
  std::sort(values.begin(), values.end(),
            [](const auto& a, const auto& b) { return CompareNoCase(a.first, b.first) < 0; });
  return values;
}

RegStatus OverlayRegistry::EnumKey(RegKey key, std::uint32_t index, char* name,
                                   std::uint32_t* name_length) {
  Base base;
  if (RegStatus status = ValueNode(key, kKeyEnumerateSubKeys, base); status != kErrorSuccess) {
    return status;
  }
  if (name == nullptr || name_length == nullptr) return kErrorInvalidParameter;
  const Names& names = SubkeysOf(*base.node);
  if (index >= names.size()) return kErrorNoMoreItems;
  return CopyName(names[index], name, name_length);
}

RegStatus OverlayRegistry::EnumValue(RegKey key, std::uint32_t index, char* name,
                                     std::uint32_t* name_length, std::uint32_t* type,
                                     std::uint8_t* data, std::uint32_t* size) {
  Base base;
  if (RegStatus status = ValueNode(key, kKeyQueryValue, base); status != kErrorSuccess) {
    return status;
  }
  if (name == nullptr || name_length == nullptr) return kErrorInvalidParameter;
  // The whole merged list is rebuilt, reading store values, on every call.
  const auto values = ValuesOf(*base.node);
  if (index >= values.size()) return kErrorNoMoreItems;
  const auto& [found, value] = values[index];
  if (RegStatus status = CopyName(found, name, name_length); status != kErrorSuccess) {
    return status;
  }
  return CopyStoredValue(value, type, data, size);
}

RegStatus OverlayRegistry::QueryInfoKey(RegKey key, std::uint32_t* subkeys,
                                        std::uint32_t* max_subkey_length) {
  Base base;
  if (RegStatus status = ValueNode(key, kKeyInfoRights, base); status != kErrorSuccess) {
    return status;
  }
  // Counts come from the merged listing. Lengths use the store's code page setting.
  SubkeysInfo(SubkeysOf(*base.node), store_.DoubleByteCharacters(), subkeys, max_subkey_length);
  return kErrorSuccess;
}

// region.before receives copies from the store of the keys touched, and region.after receives the
// overlay's view of them.
OverlayRegistry::Region OverlayRegistry::ChangedRegion() {
  Region region;
  for (const auto& root : roots_) {
    Names path;
    CollectRegion(*root, path, region);
  }
  return region;
}

// A backed node copies its store key into before and its merged values into after, and copies each
// removed subkey into before. An unbacked node writes only its stored values into after.
void OverlayRegistry::CollectRegion(const Node& node, Names& path, Region& region) {
  if (node.backed) {
    CopyKey(store_, node.root, path, region.before, false);
    PutKey(region.after, node.root, path, ValuesOf(node));
    for (const std::string& name : node.removed_names) {
      path.push_back(name);
      CopyKey(store_, node.root, path, region.before, true);
      path.pop_back();
    }
  } else {
    std::vector<std::pair<std::string, MemoryRegistry::StoredValue>> values;
    for (const auto& [name, change] : node.changes) {
      if (change.value) values.emplace_back(change.name, *change.value);
    }
    PutKey(region.after, node.root, path, values);
  }
  for (const auto& child : node.children) {
    path.push_back(child->name);
    // A backed child's name is replaced by the store's spelling, so a key reached as "software" is
    // recorded as the store spells it.
    if (child->backed) path.back() = SpellPath(store_, node.root, path).names.back();
    CollectRegion(*child, path, region);
    path.pop_back();
  }
}

std::vector<OverlayRegistry::KeyChanges> OverlayRegistry::Changes() {
  std::vector<KeyChanges> out;
  for (const auto& root : roots_) {
    Names path;
    CollectChanges(*root, path, out);
  }
  return out;
}

void OverlayRegistry::CollectChanges(const Node& node, Names& path, std::vector<KeyChanges>& out) {
  // made is reported only for non-root keys. Every change is listed, including deletions, which
  // carry no value.
  KeyChanges changes{node.root, path, node.made && !path.empty(), {}, {}};
  changes.removed.assign(node.removed_names.begin(), node.removed_names.end());
  for (const auto& [name, change] : node.changes) {
    changes.values.emplace_back(change.name, change.value);
  }
  // Nodes with nothing recorded are left out, but their children are still visited.
  if (changes.made || !changes.removed.empty() || !changes.values.empty()) {
    out.push_back(std::move(changes));
  }
  for (const auto& child : node.children) {
    path.push_back(child->name);
    if (child->backed) path.back() = SpellPath(store_, node.root, path).names.back();
    CollectChanges(*child, path, out);
    path.pop_back();
  }
}

}  // namespace quillmark
