// Stores mounted as one registry the way an installation's hives are: HKEY_LOCAL_MACHINE made of
// a SOFTWARE and a SYSTEM store, CurrentControlSet leading into the SYSTEM store's current set.
// Memory stores stand for the hives; what each holds afterwards is its registry script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/mounted_registry.h"
#include "regfile/registry_script.h"
#include "registry/tregistry.h"
#include "stores/registry_reading.h"

namespace quillmark::testing {
namespace {

// Handle for the mounted HKEY_LOCAL_MACHINE; the paths of the raw calls are relative to it.
constexpr RegKey kMachine = RootHandle(RootKey::LocalMachine);

// Every test gets freshly loaded stores, so what one test writes does not reach another.
class MountedMachine : public ::testing::Test {
 protected:
  // Keys sit at the store's root, so Microsoft\Windows appears as SOFTWARE\Microsoft\Windows once
  // mounted.
  MemoryRegistry software_ = LoadSnapshot(
      "Windows Registry Editor Version 5.00\n"
      "[HKEY_LOCAL_MACHINE\\Microsoft\\Windows]\n\"Where\"=\"software\"\n");
  // The two sets carry different Set values, so a read tells which one CurrentControlSet reached.
  MemoryRegistry system_ = LoadSnapshot(
      "Windows Registry Editor Version 5.00\n"
      "[HKEY_LOCAL_MACHINE\\ControlSet001\\Control]\n\"Set\"=\"one\"\n"
      "[HKEY_LOCAL_MACHINE\\ControlSet002\\Control]\n\"Set\"=\"two\"\n"
      "[HKEY_LOCAL_MACHINE\\Select]\n\"Current\"=dword:00000002\n");
  // Each mount gives the root it appears under, its path there, the store, the store's root and a
  // path inside the store; the third entry leads SYSTEM\CurrentControlSet into ControlSet002, the
  // set Select\Current = 2 names.
  MountedRegistry mounted_{{
      {RootKey::LocalMachine, {"SOFTWARE"}, &software_, RootKey::LocalMachine, {}},
      {RootKey::LocalMachine, {"SYSTEM"}, &system_, RootKey::LocalMachine, {}},
      {RootKey::LocalMachine,
       {"SYSTEM", "CurrentControlSet"},
       &system_,
       RootKey::LocalMachine,
       {"ControlSet002"}},
  }};

  // Same sentinel convention as in the merged-classes tests: {"no key"} for a path that cannot be
  // opened.
  std::vector<std::string> Subkeys(const char* path) {
    RegKey key = 0;
    if (mounted_.OpenKey(kMachine, path, kKeyRead, &key) != kErrorSuccess) return {"no key"};
    const RegistryKeyHandle held(mounted_, key);
    return SubkeyNames(mounted_, key);
  }
};

TEST_F(MountedMachine, EachMountShowsItsStoreAndTheKeysAboveListTheMounts) {
  // The root lists only the first parts of the mount paths; HARDWARE, with no mount, is absent.
  EXPECT_EQ(Subkeys(""), (std::vector<std::string>{"SOFTWARE", "SYSTEM"}));
  // The SYSTEM store's own keys are listed together with the CurrentControlSet mount point, in
  // name order; the lowercase "system" still matches.
  EXPECT_EQ(Subkeys("system"), (std::vector<std::string>{"ControlSet001", "ControlSet002",
                                                         "CurrentControlSet", "Select"}));
  EXPECT_EQ(Subkeys("SYSTEM\\CurrentControlSet"), std::vector<std::string>{"Control"});
  EXPECT_EQ(Subkeys("SOFTWARE\\Microsoft"), std::vector<std::string>{"Windows"});
  EXPECT_EQ(Subkeys("HARDWARE"), std::vector<std::string>{"no key"});

  TRegistry registry(mounted_);
  registry.SelectRoot(RootKey::LocalMachine);
  ASSERT_TRUE(registry.OpenAsCurrent("\\SYSTEM\\CurrentControlSet\\Control\\", false));
  // "two" proves the read went through ControlSet002.
  EXPECT_EQ(registry.ReadText("Set"), "two");
  ASSERT_TRUE(registry.OpenAsCurrent("\\software\\microsoft\\windows", false));
  EXPECT_EQ(registry.ReadText("Where"), "software");
  // The root holds nothing of its own.
  ASSERT_TRUE(registry.OpenAsCurrent("\\", false));
  // The root is made only of mount points and holds no values of its own.
  EXPECT_FALSE(registry.ValuePresent("Where"));
}

TEST_F(MountedMachine, WritesGoToTheStoreBelowTheirMount) {
  TRegistry registry(mounted_);
  registry.SelectRoot(RootKey::LocalMachine);
  ASSERT_TRUE(registry.OpenAsCurrent("\\SYSTEM\\CurrentControlSet\\Control\\", false));
  // Written through CurrentControlSet, the value lands in system_'s ControlSet002.
  registry.WriteText("WaitToKillServiceTimeout", "2000");
  // Created with true below the SOFTWARE mount; it lands in software_ as Policies\System, without
  // the mount's name.
  ASSERT_TRUE(registry.OpenAsCurrent("\\SOFTWARE\\Policies\\System", true));
  registry.WriteNumber("EnableLUA", 0);
  registry.CloseCurrent();
  EXPECT_EQ(
      SaveSnapshot(system_),
      SaveSnapshot(LoadSnapshot("Windows Registry Editor Version 5.00\n"
                                "[HKEY_LOCAL_MACHINE\\ControlSet001\\Control]\n\"Set\"=\"one\"\n"
                                "[HKEY_LOCAL_MACHINE\\ControlSet002\\Control]\n\"Set\"=\"two\"\n"
                                "\"WaitToKillServiceTimeout\"=\"2000\"\n"
                                "[HKEY_LOCAL_MACHINE\\Select]\n\"Current\"=dword:00000002\n")));
  EXPECT_EQ(SaveSnapshot(software_),
            SaveSnapshot(LoadSnapshot(
                "Windows Registry Editor Version 5.00\n"
                "[HKEY_LOCAL_MACHINE\\Microsoft\\Windows]\n\"Where\"=\"software\"\n"
                "[HKEY_LOCAL_MACHINE\\Policies\\System]\n\"EnableLUA\"=dword:00000000\n")));
}

TEST_F(MountedMachine, NothingIsMadeWhereNoStoreIsAndNoMountCanBeRemoved) {
  const std::string software = SaveSnapshot(software_);
  const std::string system = SaveSnapshot(system_);
  RegKey key = 0;
  // HARDWARE lies under no mount, so nothing can be created there.
  EXPECT_EQ(mounted_.CreateKey(kMachine, "HARDWARE\\X", kKeyAllAccess, &key, nullptr),
            kErrorAccessDenied);
  // The mounted root has no store behind it, so a value cannot be set on it.
  EXPECT_EQ(mounted_.SetValue(kMachine, "v", kRegDword, nullptr, 0), kErrorAccessDenied);
  // Mount points, a key that a mount leads into, and a path that does not exist are all refused.
  for (const char* path :
       {"SOFTWARE", "system", "SYSTEM\\CurrentControlSet", "SYSTEM\\ControlSet002", "HARDWARE"}) {
    EXPECT_NE(mounted_.DeleteKey(kMachine, path), kErrorSuccess) << path;
  }
  // A refused delete leaves both stores byte for byte as they were.
  EXPECT_EQ(SaveSnapshot(system_), system);
  EXPECT_EQ(SaveSnapshot(software_), software);

  // What lies below a mount and leads nowhere else goes as in any store; a tree removed whole
  // loses what it can, and its mount points and the set they lead into stay.
  TRegistry registry(mounted_);
  registry.SelectRoot(RootKey::LocalMachine);
  // ControlSet001 lies below the SYSTEM mount, and no mount leads into it, so it is deleted as in
  // a plain store.
  EXPECT_TRUE(registry.RemoveKey("\\SYSTEM\\ControlSet001"));
  EXPECT_EQ(Subkeys("SYSTEM"),
            (std::vector<std::string>{"ControlSet002", "CurrentControlSet", "Select"}));
  // RemoveKey reports failure on SYSTEM, yet the check below shows that Select went; only
  // ControlSet002, which a mount leads into, and the mount point remain.
  EXPECT_FALSE(registry.RemoveKey("\\SYSTEM"));
  EXPECT_EQ(Subkeys(""), (std::vector<std::string>{"SOFTWARE", "SYSTEM"}));
  EXPECT_EQ(Subkeys("SYSTEM"), (std::vector<std::string>{"ControlSet002", "CurrentControlSet"}));
}

}  // namespace
}  // namespace quillmark::testing
