// The merged HKEY_CLASSES_ROOT over a memory store that holds both trees: what a read sees, where
// a write lands and what a removal takes, each stated as the trees' registry script afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/merged_classes.h"
#include "regfile/registry_script.h"
#include "registry/tregistry.h"
#include "stores/registry_reading.h"

namespace quillmark::testing {
namespace {

// The HKEY_CLASSES_ROOT handle that the raw calls below pass, so their relative paths such as
// "CLSID\\4" resolve through the merged view and not through either tree.
constexpr RegKey kClassesRoot = RootHandle(RootKey::ClassesRoot);

// The loader rejects a script whose first line is not this header, so every script built here
// starts with it and a blank line.
std::string MergedScript(const std::string& lines) {
  return "Windows Registry Editor Version 5.00\r\n\r\n" + lines;
}

// The trees a script states, every key on the way included, as a store saves them.
std::string TreesOf(const std::string& lines) {
  // Passing the expected lines through a load and a save puts them in the same canonical form that
  // SaveSnapshot(trees) produces, so a comparison does not depend on section order or on which
  // parent keys the literal spells out.
  return SaveSnapshot(LoadSnapshot(MergedScript(lines)));
}

// The machine's and the user's classes as the documents' example has them.
constexpr const char* kDocumentsExample =
    "[HKEY_CURRENT_USER\\Software\\Classes\\CLSID\\1]\r\n\r\n"
    "[HKEY_CURRENT_USER\\Software\\Classes\\CLSID\\10\\localserver]\r\n\r\n"
    "[HKEY_CURRENT_USER\\Software\\Classes\\CLSID\\4\\localserver]\r\n\r\n"
    "[HKEY_CURRENT_USER\\Software\\Classes\\CLSID\\6]\r\n\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\CLSID\\2]\r\n\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\CLSID\\4\\inprocserver32]\r\n\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\CLSID\\4\\localserver32]\r\n\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\CLSID\\7]\r\n\r\n";

// A key that cannot be opened gives the one-element list {"no key"}, which keeps a missing key
// apart from an existing key with no subkeys ({}); the opened handle is held in a
// RegistryKeyHandle while its names are listed.
std::vector<std::string> SubkeysOf(RegistryApi& store, const char* path) {
  RegKey key = 0;
  if (store.OpenKey(kClassesRoot, path, kKeyRead, &key) != kErrorSuccess) return {"no key"};
  const RegistryKeyHandle held(store, key);
  return SubkeyNames(store, key);
}

// Reads through TRegistry, whose paths begin with a backslash, unlike SubkeysOf; the "no key" and
// "no value" sentinels keep both cases apart from an empty text.
std::string TextOf(RegistryApi& store, const char* path, const char* name) {
  TRegistry registry(store, kKeyRead);
  registry.SelectRoot(RootKey::ClassesRoot);
  if (!registry.OpenAsCurrent(path, false)) return "no key";
  if (!registry.ValuePresent(name)) return "no value";
  return registry.ReadText(name);
}

// The user's tree has 1, 10, 4 and 6 and the machine's has 2, 4 and 7, so CLSID lists their union
// by name, 1, 10, 2, 4, 6, 7, with 4 only once; CLSID\4 unites localserver from the user with the
// machine's two subkeys.
TEST(MergedClasses, TheDocumentsExampleReadsAsTheyShowIt) {
  MemoryRegistry trees = LoadSnapshot(MergedScript(kDocumentsExample));
  // The second argument takes the user's classes into the view; the test below shows that false
  // gives the machine's tree alone.
  MergedClasses merged(trees, true);
  EXPECT_EQ(SubkeysOf(merged, "CLSID"), (std::vector<std::string>{"1", "10", "2", "4", "6", "7"}));
  EXPECT_EQ(SubkeysOf(merged, "CLSID\\4"),
            (std::vector<std::string>{"inprocserver32", "localserver", "localserver32"}));
  // The lowercase "clsid" still finds the key, so lookups through the view ignore case.
  EXPECT_EQ(SubkeysOf(merged, "clsid\\10"), std::vector<std::string>{"localserver"});
  // CLSID\7 exists only in the machine's tree and has no subkeys, so the list is empty rather than
  // "no key"; CLSID\8 is in neither tree.
  EXPECT_EQ(SubkeysOf(merged, "CLSID\\7"), std::vector<std::string>{});
  EXPECT_EQ(SubkeysOf(merged, "CLSID\\8"), std::vector<std::string>{"no key"});
}

// .txt and Directory\shell are in both trees; the machine's versions carry values that the user's
// keys lack.
TEST(MergedClasses, AKeyBothTreesHaveShowsTheUsersValuesOnly) {
  MemoryRegistry trees = LoadSnapshot(MergedScript(
      "[HKEY_CURRENT_USER\\Software\\Classes\\.txt]\r\n@=\"userfile\"\r\n\r\n"
      "[HKEY_CURRENT_USER\\Software\\Classes\\Directory\\shell]\r\n\r\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\.txt]\r\n@=\"txtfile\"\r\n"
      "\"Content Type\"=\"text/plain\"\r\n\r\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\.log]\r\n@=\"txtfile\"\r\n\r\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\Directory\\shell]\r\n@=\"none\"\r\n\r\n"));
  MergedClasses merged(trees, true);
  EXPECT_EQ(TextOf(merged, "\\.txt", ""), "userfile");
  // The user's .txt has no Content Type, yet the machine's value does not show through: values
  // come from one key only.
  EXPECT_EQ(TextOf(merged, "\\.txt", "Content Type"), "no value");
  EXPECT_EQ(TextOf(merged, "\\.log", ""), "txtfile");
  // The user's Directory\shell has no values at all, and still it hides the machine's default
  // "none".
  EXPECT_EQ(TextOf(merged, "\\Directory\\shell\\", ""), "no value");

  // Without the user's classes the view is the machine's alone.
  MergedClasses machine(trees, false);
  // Without the user's tree, every value the machine's tree has is visible again.
  EXPECT_EQ(TextOf(machine, "\\.txt", ""), "txtfile");
  EXPECT_EQ(TextOf(machine, "\\.txt", "Content Type"), "text/plain");
  EXPECT_EQ(TextOf(machine, "\\Directory\\shell\\", ""), "none");
}

// One engine-like change through the view, and the trees' script afterwards.
struct WriteCase {
  // Streamed with a failing comparison, so the output names the case that failed.
  const char* what;
  // A captureless lambda that runs against a TRegistry whose root is already HKEY_CLASSES_ROOT.
  void (*change)(TRegistry& registry);
  // Lines for the whole of both trees; they pass through TreesOf before the comparison, so implied
  // parent keys need not be listed.
  std::string trees_after;
};

// In the starting state, *\shell\runas is in both trees with different defaults ("user" and
// "machine"), and Directory\shell is in the machine's tree only.
TEST(MergedClasses, WritesLandWhereTheDocumentsSendThem) {
  const std::string before =
      "[HKEY_CURRENT_USER\\Software\\Classes\\*\\shell\\runas]\r\n@=\"user\"\r\n\r\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\*\\shell]\r\n\r\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\*\\shell\\runas]\r\n@=\"machine\"\r\n\r\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\Directory\\shell]\r\n\r\n";
  const WriteCase cases[] = {
      {"a value of a key the user's tree has goes there",
       [](TRegistry& r) {
         // Opening with true on a key that already exists creates nothing; the value follows the
         // user's key, whose values the view shows.
         r.OpenAsCurrent("\\*\\shell\\runas\\", true);
         r.WriteText("NoWorkingDirectory", "");
       },
       "[HKEY_CURRENT_USER\\Software\\Classes\\*\\shell\\runas]\r\n@=\"user\"\r\n"
       "\"NoWorkingDirectory\"=\"\"\r\n\r\n"
       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\*\\shell]\r\n\r\n"
       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\*\\shell\\runas]\r\n@=\"machine\"\r\n\r\n"
       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\Directory\\shell]\r\n\r\n"},
      {"a value of a key only the machine's tree has goes there",
       [](TRegistry& r) {
         r.OpenAsCurrent("\\Directory\\shell\\", true);
         r.WriteText("", "none");
       },
       "[HKEY_CURRENT_USER\\Software\\Classes\\*\\shell\\runas]\r\n@=\"user\"\r\n\r\n"
       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\*\\shell]\r\n\r\n"
       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\*\\shell\\runas]\r\n@=\"machine\"\r\n\r\n"
       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\Directory\\shell]\r\n@=\"none\"\r\n\r\n"},
      {"a new key below a key the user's tree has is the user's, as that key's values are",
       [](TRegistry& r) {
         // command is new, and its parent runas is the user's key, so the new key and its value go
         // into the user's tree.
         r.OpenAsCurrent("\\*\\shell\\runas\\command", true);
         r.WriteText("", "cmd");
       },
       "[HKEY_CURRENT_USER\\Software\\Classes\\*\\shell\\runas]\r\n@=\"user\"\r\n\r\n"
       "[HKEY_CURRENT_USER\\Software\\Classes\\*\\shell\\runas\\command]\r\n@=\"cmd\"\r\n\r\n"
       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\*\\shell]\r\n\r\n"
       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\*\\shell\\runas]\r\n@=\"machine\"\r\n\r\n"
       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\Directory\\shell]\r\n\r\n"},
      {"a new key below a key only the machine's tree has is the machine's",
       [](TRegistry& r) {
         // Two new levels below Directory\shell, which only the machine's tree has, are both made
         // there.
         r.OpenAsCurrent("\\Directory\\shell\\Command Prompt Here\\command", true);
         r.WriteText("", "cmd.exe /k cd %V");
       },
       "[HKEY_CURRENT_USER\\Software\\Classes\\*\\shell\\runas]\r\n@=\"user\"\r\n\r\n"
       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\*\\shell]\r\n\r\n"
       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\*\\shell\\runas]\r\n@=\"machine\"\r\n\r\n"
       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\Directory\\shell\\Command Prompt Here\\command]"
       "\r\n@=\"cmd.exe /k cd %V\"\r\n\r\n"},
      {"a new key below the root is the machine's",
       [](TRegistry& r) {
         // A key that is new at the top of the view has no parent in the user's tree, so it goes
         // into the machine's tree.
         r.OpenAsCurrent("\\.quill\\shell", true);
         r.WriteText("", "open");
       },
       "[HKEY_CURRENT_USER\\Software\\Classes\\*\\shell\\runas]\r\n@=\"user\"\r\n\r\n"
       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\*\\shell]\r\n\r\n"
       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\*\\shell\\runas]\r\n@=\"machine\"\r\n\r\n"
       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\.quill\\shell]\r\n@=\"open\"\r\n\r\n"
       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\Directory\\shell]\r\n\r\n"},
      {"a key removed through the view goes from both trees",
       [](TRegistry& r) { r.RemoveKey("\\*\\shell\\runas"); },
       "[HKEY_CURRENT_USER\\Software\\Classes\\*\\shell]\r\n\r\n"
       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\*\\shell]\r\n\r\n"
       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\Directory\\shell]\r\n\r\n"},
      {"a value removed goes from the key whose values are shown",
       [](TRegistry& r) {
         // Only the user's default value goes; the machine's "machine" stays, hidden behind the
         // user's key.
         r.OpenAsCurrent("\\*\\shell\\runas", false);
         r.RemoveValue("");
       },
       "[HKEY_CURRENT_USER\\Software\\Classes\\*\\shell\\runas]\r\n\r\n"
       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\*\\shell]\r\n\r\n"
       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\*\\shell\\runas]\r\n@=\"machine\"\r\n\r\n"
       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\Directory\\shell]\r\n\r\n"},
  };
  for (const WriteCase& c : cases) {
    // Each case starts from fresh trees, so no case sees what an earlier case wrote.
    MemoryRegistry trees = LoadSnapshot(MergedScript(before));
    MergedClasses merged(trees, true);
    TRegistry registry(merged);
    registry.SelectRoot(RootKey::ClassesRoot);
    c.change(registry);
    // Closes the key the change left open before the trees are saved and compared.
    registry.CloseCurrent();
    EXPECT_EQ(SaveSnapshot(trees), TreesOf(c.trees_after)) << c.what;
  }
}

TEST(MergedClasses, AKeyRemovedThroughTheViewIsGoneFromIt) {
  MemoryRegistry trees = LoadSnapshot(MergedScript(kDocumentsExample));
  MergedClasses merged(trees, true);
  TRegistry registry(merged);
  registry.SelectRoot(RootKey::ClassesRoot);
  // CLSID\4 has subkeys in both trees, and RemoveKey still succeeds, because it removes the tree
  // as a whole through the view.
  EXPECT_TRUE(registry.RemoveKey("\\CLSID\\4"));
  EXPECT_FALSE(registry.KeyPresent("\\CLSID\\4"));
  EXPECT_EQ(SubkeysOf(merged, "CLSID"), (std::vector<std::string>{"1", "10", "2", "6", "7"}));
  // A key with subkeys in either tree is not removed alone.
  EXPECT_EQ(merged.DeleteKey(kClassesRoot, "CLSID\\10"), kErrorAccessDenied);
  // A key that neither tree has is reported as not found, not refused.
  EXPECT_EQ(merged.DeleteKey(kClassesRoot, "CLSID\\8"), kErrorFileNotFound);
  // An empty path names the view's root, which cannot be deleted.
  EXPECT_EQ(merged.DeleteKey(kClassesRoot, ""), kErrorAccessDenied);
}

// The HKEY_CURRENT_USER write lands in the same trees; a key written below
// HKEY_LOCAL_MACHINE\SOFTWARE\Classes shows at once through the merged HKEY_CLASSES_ROOT, as the
// read of .txt at the end shows.
TEST(MergedClasses, TheOtherRootsPassThrough) {
  MemoryRegistry trees = LoadSnapshot(MergedScript(
      "[HKEY_CURRENT_USER\\Control Panel\\Mouse]\r\n\"MouseHoverTime\"=\"400\"\r\n\r\n"));
  MergedClasses merged(trees, true);
  TRegistry registry(merged);
  registry.SelectRoot(RootKey::CurrentUser);
  ASSERT_TRUE(registry.OpenAsCurrent("\\Control Panel\\Mouse", false));
  EXPECT_EQ(registry.ReadText("MouseHoverTime"), "400");
  registry.WriteText("MouseHoverTime", "50");
  registry.SelectRoot(RootKey::LocalMachine);
  ASSERT_TRUE(registry.OpenAsCurrent("\\SOFTWARE\\Classes\\.txt", true));
  registry.WriteText("", "txtfile");
  registry.CloseCurrent();
  EXPECT_EQ(TextOf(merged, "\\.txt", ""), "txtfile");
  EXPECT_EQ(SaveSnapshot(trees),
            TreesOf("[HKEY_CURRENT_USER\\Control Panel\\Mouse]\r\n\"MouseHoverTime\"=\"50\"\r\n\r\n"
                    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\.txt]\r\n@=\"txtfile\"\r\n\r\n"));
}

}  // namespace
}  // namespace quillmark::testing
