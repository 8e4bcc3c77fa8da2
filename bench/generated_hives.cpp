/*
 * Builds the benchmark hives by copying a minimal hive fixture, growing it through hivex and
 * committing it; MakeHive runs that path for every builder and hands the grow step the open handle
 * and its root node. The SOFTWARE hive gets a generated Vendors tree, kClasses file-type keys, the
 * fresh Windows 7 snapshot's class and SOFTWARE keys and a ProfileList naming BenchProfiles, in
 * that order. The snapshot is parsed once per process and shared by all builders. Only
 * SoftwareHive reuses an earlier result; the SYSTEM and user hives are rebuilt on every call.
 */
#include "generated_hives.h"

#include <hivex.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "hive/hive_handle.h"
#include "hive/hive_text.h"
#include "regfile/registry_script.h"
#include "stores/registry_reading.h"

namespace quillmark::bench {

namespace {

namespace fs = std::filesystem;

// Four levels below Vendors: 24 x 24 x 24 x 20 keys with a number and a short text each. hivex
// frees a key's subkey list at each new subkey and never reuses what it freed, so the waste
// grows with the fan-out; at this one a quarter of the file is such waste, as in a hive that
// has been written for years.
constexpr int kFanOut[] = {24, 24, 24, 20};
constexpr int kClasses = 1500;  // file types below Classes, as HKEY_CLASSES_ROOT lists them

// Returns the existing child or adds one, so keys written twice in one hive are merged rather than
// duplicated. This matters when WriteTree meets Classes or Microsoft after they were already made.
hive_node_h Child(hive_h* hive, hive_node_h parent, const std::string& name) {
  const hive_node_h found = hivex_node_get_child(hive, parent, name.c_str());
  return found != 0 ? found : hivex_node_add_child(hive, parent, name.c_str());
}

// Callers keep named[i] and types[i] in step; named is taken by value so the name and data
// pointers stay valid until hivex_node_set_values returns.
void SetValues(hive_h* hive, hive_node_h node, std::vector<std::pair<std::string, HiveBytes>> named,
               std::vector<std::uint32_t> types) {
  std::vector<hive_set_value> values;
  for (std::size_t i = 0; i < named.size(); ++i) {
    // The type starts as hive_t_none; SetType is then handed types[i] for this entry.
    values.push_back({named[i].first.data(), hive_t_none, named[i].second.size(),
                      reinterpret_cast<char*>(named[i].second.data())});
    SetType(values.back(), types[i]);
  }
  // hivex replaces all of a node's values in this one call, so each key's values must be passed
  // together. A second call on the same key drops what the first set.
  if (hivex_node_set_values(hive, node, values.size(), values.data(), 0) != 0) {
    throw std::runtime_error("hivex could not set the values of a generated key");
  }
}

HiveBytes Text(const std::string& text) {
  // The range runs one past the end so that the string's terminating zero is part of the data;
  // "ab" gives three bytes before DataToHive.
  return DataToHive(kRegSz, HiveBytes(text.begin(), text.end() + 1));
}
HiveBytes Number(std::uint32_t number) {
  // Little-endian, low byte first: 1 gives 01 00 00 00.
  return {static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(number >> 8),
          static_cast<std::uint8_t>(number >> 16), static_cast<std::uint8_t>(number >> 24)};
}

// A tree of a memory store written into a hive, below node.
void WriteTree(hive_h* hive, hive_node_h node, const MemoryRegistry::Key& key) {
  // A key without values makes no set call, which leaves any values already on the node in place.
  if (!key.values.empty()) {
    std::vector<std::pair<std::string, HiveBytes>> named;
    std::vector<std::uint32_t> types;
    for (const auto& [name, value] : key.values) {
      named.emplace_back(NameToHive(name), DataToHive(value.type, value.data));
      types.push_back(value.type);
    }
    SetValues(hive, node, std::move(named), std::move(types));
  }
  // Subkey names are converted before the lookup, so the merge in Child matches converted names.
  for (const auto& sub : key.subkeys)
    WriteTree(hive, Child(hive, node, NameToHive(sub->name)), *sub);
}

// The tweaks' keys as on a fresh Windows 7.
const MemoryRegistry& Fresh() {
  // Built on the first call only; every later call returns the same parsed snapshot.
  static const MemoryRegistry fresh = [] {
    std::ifstream file(fs::path(QUILLMARK_FIXTURES) / "fresh_windows7.reg", std::ios::binary);
    return LoadSnapshot(std::string(std::istreambuf_iterator<char>(file), {}));
  }();
  return fresh;
}

const MemoryRegistry::Key& FreshKey(RootKey root, const std::vector<std::string>& path) {
  // FindKey yields null when the path is absent from the fixture; that stops the build instead of
  // writing an empty tree.
  const MemoryRegistry::Key* key = FindKey(Fresh(), root, path);
  if (key == nullptr) throw std::runtime_error("the fixture lacks a key the benchmark needs");
  return *key;
}

// A copy of the minimal hive at path, grown, committed.
template <typename Grow>
void MakeHive(const fs::path& path, Grow grow) {
  // Overwrites any file left at path, such as a half-made one from an interrupted run.
  fs::copy_file(fs::path(QUILLMARK_FIXTURES) / "minimal.hive", path,
                fs::copy_options::overwrite_existing);
  HiveHandle hive(hivex_open(path.c_str(), HIVEX_OPEN_WRITE));
  if (!hive) throw std::runtime_error("hivex cannot open the minimal hive");
  grow(hive.get(), hivex_root(hive.get()));
  // Nothing reaches the file until this commit writes the whole hive to path.
  if (hivex_commit(hive.get(), path.c_str(), 0) != 0) {
    throw std::runtime_error("hivex could not write a generated hive");
  }
}

void GrowVendors(hive_h* hive, hive_node_h node, std::size_t depth) {
  // depth indexes kFanOut, so the recursion stops below the fourth level. That gives 24 + 576 +
  // 13,824 + 276,480 = 290,904 keys with two values each.
  if (depth == std::size(kFanOut)) return;
  for (int i = 0; i < kFanOut[depth]; ++i) {
    char name[32];
    // Depth 1 and i = 7 give "Item1_007"; names are unique under each parent, so adding without a
    // lookup is enough.
    std::snprintf(name, sizeof name, "Item%zu_%03d", depth, i);
    const hive_node_h child = hivex_node_add_child(hive, node, name);
    SetValues(hive, child,
              {{"Flags", Number(static_cast<std::uint32_t>(i))},
               {"Path", Text("C:\\Program Files\\V" + std::to_string(i))}},
              {kRegDword, kRegSz});
    GrowVendors(hive, child, depth + 1);
  }
}

void AddProfiles(hive_h* hive, hive_node_h software) {
  const hive_node_h current =
      Child(hive, Child(hive, Child(hive, software, "Microsoft"), "Windows NT"), "CurrentVersion");
  const hive_node_h list = Child(hive, current, "ProfileList");
  // Runs after the fixture's SOFTWARE tree is written, so these three values replace any the
  // fixture put on ProfileList.
  SetValues(hive, list,
            {{"ProfilesDirectory", Text("%SystemDrive%\\Users")},
             {"Default", Text("%SystemDrive%\\Users\\Default")},
             {"Public", Text("%SystemDrive%\\Users\\Public")}},
            {kRegExpandSz, kRegExpandSz, kRegExpandSz});
  SetValues(hive, Child(hive, list, "S-1-5-18"),
            {{"ProfileImagePath", Text("%systemroot%\\system32\\config\\systemprofile")}},
            {kRegExpandSz});
  // One subkey per benchmark account, named by its SID, with the profile folder under C:\Users.
  for (const BenchProfile& profile : BenchProfiles()) {
    SetValues(hive, Child(hive, list, profile.sid),
              {{"ProfileImagePath", Text("C:\\Users\\" + profile.name)}}, {kRegExpandSz});
  }
}

}  // namespace

const std::vector<BenchProfile>& BenchProfiles() {
  static const std::vector<BenchProfile> profiles = {
      {"alice", "S-1-5-21-1004336348-1177238915-682003330-1001"},
      {"bob", "S-1-5-21-1004336348-1177238915-682003330-1002"},
      {"carol", "S-1-5-21-1004336348-1177238915-682003330-1003"},
  };
  return profiles;
}

fs::path SoftwareHive() {
  const fs::path path = fs::path(QUILLMARK_BENCH_DIR) / "generated-SOFTWARE";
  // Only the final name counts as done. A build interrupted before the rename leaves just the
  // ".making" file, which the next call overwrites.
  if (fs::exists(path)) return path;
  const fs::path making = path.string() + ".making";
  MakeHive(making, [](hive_h* hive, hive_node_h root) {
    GrowVendors(hive, Child(hive, root, "Vendors"), 0);
    const hive_node_h classes = Child(hive, root, "Classes");
    for (int i = 0; i < kClasses; ++i) {
      char name[32];
      // i = 42 gives ".ext0042"; the names run from .ext0000 to .ext1499.
      std::snprintf(name, sizeof name, ".ext%04d", i);
      SetValues(hive, hivex_node_add_child(hive, classes, name),
                {{"", Text("file" + std::to_string(i))}}, {kRegSz});
    }
    WriteTree(hive, classes, Fresh().Root(RootKey::ClassesRoot));
    WriteTree(hive, root, FreshKey(RootKey::LocalMachine, {"SOFTWARE"}));
    AddProfiles(hive, root);
  });
  // The final name appears only after a complete commit.
  fs::rename(making, path);
  return path;
}

void MakeSystemHive(const fs::path& path) {
  MakeHive(path, [](hive_h* hive, hive_node_h root) {
    // Current and Default set to 1 point at ControlSet001, which the next lines fill.
    SetValues(hive, Child(hive, root, "Select"), {{"Current", Number(1)}, {"Default", Number(1)}},
              {kRegDword, kRegDword});
    const hive_node_h set = Child(hive, root, "ControlSet001");
    WriteTree(hive, set, FreshKey(RootKey::LocalMachine, {"SYSTEM", "CurrentControlSet"}));
    const hive_node_h environment =
        Child(hive, Child(hive, Child(hive, set, "Control"), "Session Manager"), "Environment");
    // Replaces every value the fixture wrote on Environment, so only PROCESSOR_ARCHITECTURE
    // remains there.
    SetValues(hive, environment, {{"PROCESSOR_ARCHITECTURE", Text("x86")}}, {kRegSz});
  });
}

void MakeUserHive(const fs::path& path) {
  MakeHive(path, [](hive_h* hive, hive_node_h root) {
    WriteTree(hive, root, Fresh().Root(RootKey::CurrentUser));
  });
}

}  // namespace quillmark::bench
