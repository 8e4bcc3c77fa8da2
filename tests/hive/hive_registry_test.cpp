// The hive store over real hive files: what a command changes reaches the file whole, as other
// programs read it; what cannot be written safely is refused, and a refused or failed command
// leaves the file byte for byte as it was, with nothing beside it.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hive/extended_attributes.h"
#include "hive/hive_registry.h"
#include "registry/registry_key_handle.h"
#include "support/files.h"
#include "support/hive_files.h"

namespace quillmark::testing {
namespace {

namespace fs = std::filesystem;
using Use = HiveRegistry::Use;

// The handle of HKEY_LOCAL_MACHINE, the only root each store in these tests serves;
// RootsOtherThanTheHivesAreUnknownHandles checks that the others are refused.
constexpr RegKey kRoot = RootHandle(RootKey::LocalMachine);

// The hive each test starts from. Its two top-level keys, Microsoft and Policies, are the count of
// 2 that QueryInfoKey reports, and Number holds 42 as a dword.
constexpr const char* kSoftware =
    "[\\Microsoft]\n\n"
    "[\\Microsoft\\Windows]\n\"Value\"=hex(1):6f,00,6c,00,64,00,00,00\n"
    "\"Gone\"=dword:00000001\n\"Number\"=dword:0000002a\n\n"
    "[\\Microsoft\\Windows\\Leaf]\n@=hex(1):78,00,00,00\n\n"
    "[\\Policies]\n\"Short\"=hex:01,02\n\n";

// Runs the code and returns the message of the Exception it throws, or "no failure" if it returns
// normally; any other kind of exception passes through.
std::string Message(const std::function<void()>& run) {
  try {
    run();
  } catch (const Exception& failure) {
    return failure.Message();
  }
  return "no failure";
}

// Each test gets a fresh folder holding a SOFTWARE hive grown from kSoftware, and the whole folder
// is removed afterwards.
class HiveFile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = FreshTestFolder("quillmark-hive-");
    MakeHive(Path(), kSoftware);
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path Path(const std::string& name = "SOFTWARE") const { return folder_ / name; }
  std::unique_ptr<HiveRegistry> Open(Use use = Use::Change) {
    return std::make_unique<HiveRegistry>(Path().string(), RootKey::LocalMachine, use);
  }

  // Creates or opens the key with all access. On failure the expectation records the path and the
  // handle wraps key 0.
  static RegistryKeyHandle Create(RegistryApi& store, const char* path) {
    RegKey key = 0;
    EXPECT_EQ(store.CreateKey(kRoot, path, kKeyAllAccess, &key, nullptr), kErrorSuccess) << path;
    return RegistryKeyHandle(store, key);
  }
  // The handle Create returns is a temporary, so it lives until the end of this full expression
  // and stays valid throughout SetValue.
  static RegStatus Set(RegistryApi& store, const char* path, const char* name, std::uint32_t type,
                       const std::string& bytes) {
    return store.SetValue(Create(store, path).get(), name, type,
                          reinterpret_cast<const std::uint8_t*>(bytes.data()),
                          static_cast<std::uint32_t>(bytes.size()));
  }
  // Reads in two calls: the first, with no buffer, learns the size, and the second fills a string
  // of that size. The result is the type and data, so the dword 42 gives "4:\x2a\0\0\0", while "no
  // key" and "no value" tell the two failures apart.
  static std::string Get(RegistryApi& store, const char* path, const char* name) {
    RegKey key = 0;
    if (store.OpenKey(kRoot, path, kKeyRead, &key) != kErrorSuccess) return "no key";
    RegistryKeyHandle held(store, key);
    std::uint32_t type = 0;
    std::uint32_t size = 0;
    if (store.QueryValue(key, name, &type, nullptr, &size) != kErrorSuccess) return "no value";
    std::string data(size, '\0');
    store.QueryValue(key, name, &type, reinterpret_cast<std::uint8_t*>(data.data()), &size);
    return std::to_string(type) + ":" + data;
  }

  // The file's bytes and the folder's names: all that a refused command must leave alone.
  struct Snapshot {
    std::string bytes;
    std::vector<std::string> names;
    bool operator==(const Snapshot&) const = default;
    // Lets googletest print a mismatched Snapshot as its byte count and names instead of dumping
    // the whole file.
    friend void PrintTo(const Snapshot& snapshot, std::ostream* out) {
      *out << snapshot.bytes.size() << " bytes beside";
      for (const std::string& name : snapshot.names) *out << " " << name;
    }
  };
  Snapshot Now() const { return {ReadWholeFile(Path()), SortedNames(folder_)}; }
  // The inode tells a file replaced under the same name from one left alone; 0 means stat failed.
  ino_t Inode() const {
    struct stat status;
    return ::stat(Path().c_str(), &status) == 0 ? status.st_ino : 0;
  }

  fs::path folder_;
};

TEST_F(HiveFile, ACommandsChangesReachTheFileAsOtherProgramsReadThem) {
  ::chmod(Path().c_str(), 0640);
  // The owner where we may give it (as root here), and the transaction logs beside it.
  const bool root = ::geteuid() == 0;
  // Only root may hand a file to another owner, so owner and group are set, and later checked,
  // only then.
  if (root) {
    ASSERT_EQ(::chown(Path().c_str(), 4321, 4321), 0);
  }
  // Logs with known contents, checked at the end to show the commit neither touched nor removed
  // them.
  for (const char* log : {"SOFTWARE.LOG1", "SOFTWARE.LOG2"}) {
    std::ofstream(Path(log), std::ios::binary) << "log " << log;
  }
  // Reached through a link: the link stays, its target is replaced.
  fs::create_symlink("SOFTWARE", Path("link"));
  {
    // The store is given the link's path. The checks below show the link is still a link and its
    // target got the new content.
    auto hive =
        std::make_unique<HiveRegistry>(Path("link").string(), RootKey::LocalMachine, Use::Change);
    // Six bytes of text: the export shows 12 bytes of data, two per character, with the é as
    // UTF-8.
    ASSERT_EQ(Set(*hive, "New\\Deep", "Text", kRegSz, std::string("h\xe9llo\0", 6)), kErrorSuccess);
    // The bytes 10 27 00 00 are little-endian 0x2710, which the export shows as 10000.
    ASSERT_EQ(Set(*hive, "New\\Deep", "Count", kRegDword, std::string("\x10\x27\0\0", 4)),
              kErrorSuccess);
    ASSERT_EQ(Set(*hive, "New\\Deep", "Blob", kRegBinary, "\x01\x02\x03\x04\x05\x06"),
              kErrorSuccess);
    ASSERT_EQ(Set(*hive, "New\\Deep", "List", kRegMultiSz, std::string("a\0bc\0\0", 6)),
              kErrorSuccess);
    // "VALUE" matches the existing "Value" regardless of case. The export shows the old spelling
    // kept with the new data, 8 bytes for "new".
    ASSERT_EQ(Set(*hive, "Microsoft\\Windows", "VALUE", kRegSz, std::string("new\0", 4)),
              kErrorSuccess);
    RegistryKeyHandle windows = Create(*hive, "Microsoft\\Windows");
    // Deleted by a name in another case, "Gone" is gone from the export.
    ASSERT_EQ(hive->DeleteValue(windows.get(), "gone"), kErrorSuccess);
    // Removed first, a value written again takes the new spelling.
    ASSERT_EQ(hive->DeleteValue(windows.get(), "number"), kErrorSuccess);
    ASSERT_EQ(Set(*hive, "Microsoft\\Windows", "NUMBER", kRegDword, std::string("\x07\0\0\0", 4)),
              kErrorSuccess);
    ASSERT_EQ(hive->DeleteKey(kRoot, "Microsoft\\Windows\\Leaf"), kErrorSuccess);
    hive->Commit();
  }
  // Exactly the hive, its two logs and the link remain: no temporary file is left beside them.
  EXPECT_EQ(SortedNames(folder_),
            (std::vector<std::string>{"SOFTWARE", "SOFTWARE.LOG1", "SOFTWARE.LOG2", "link"}));
  EXPECT_TRUE(fs::is_symlink(Path("link")));
  for (const char* log : {"SOFTWARE.LOG1", "SOFTWARE.LOG2"}) {
    EXPECT_EQ(ReadWholeFile(Path(log)), std::string("log ") + log);
  }
  struct stat status;
  ASSERT_EQ(::stat(Path().c_str(), &status), 0);
  // The replacing file keeps the hive's mode, 0640, and, as root, its owner.
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  if (root) {
    EXPECT_EQ(status.st_uid, 4321u);
    EXPECT_EQ(status.st_gid, 4321u);
  }

  const std::string exported = ExportHive(Path());
  for (const char* line : {"Key path: $$$PROTO.HIV\\New\\Deep\n",
                           " Text\nType: string (REG_SZ)\nData size: 12\nData: h\xc3\xa9llo\n",
                           "Data size: 4\nData: 10000\n", "00000000: 01 02 03 04 05 06",
                           " Value\nType: string (REG_SZ)\nData size: 8\nData: new\n",
                           " NUMBER\nType: 32-bit", "Data size: 4\nData: 7\n"}) {
    EXPECT_NE(exported.find(line), std::string::npos) << line << "\nin\n" << exported;
  }
  for (const char* gone : {"Gone", "Leaf"}) {
    EXPECT_EQ(exported.find(gone), std::string::npos) << gone;
  }
  // Read again by a new store, every value is as it was given.
  auto again = Open(Use::Read);
  EXPECT_EQ(Get(*again, "new\\deep", "text"), std::string("1:h\xe9llo\0", 8));
  EXPECT_EQ(Get(*again, "New\\Deep", "List"), std::string("7:a\0bc\0\0", 8));
  EXPECT_EQ(Get(*again, "New\\Deep", "Blob"), "3:\x01\x02\x03\x04\x05\x06");
  EXPECT_EQ(Get(*again, "Policies", "Short"), "3:\x01\x02");
}

// Rewriting the values already held and creating a key that exists changes nothing: the bytes, the
// names and the inode all stay the same.
TEST_F(HiveFile, AHiveThatDoesNotChangeIsNotWritten) {
  const Snapshot before = Now();
  const ino_t inode = Inode();
  {
    auto hive = Open();
    ASSERT_EQ(Set(*hive, "Microsoft\\Windows", "Number", kRegDword, std::string("\x2a\0\0\0", 4)),
              kErrorSuccess);
    ASSERT_EQ(Set(*hive, "Microsoft\\Windows", "Value", kRegSz, std::string("old\0", 4)),
              kErrorSuccess);
    Create(*hive, "Policies");
    hive->Commit();
  }
  EXPECT_EQ(Now(), before);
  EXPECT_EQ(Inode(), inode);

  // Committed once, the changes are in the file; committed again, nothing is rewritten.
  auto hive = Open();
  ASSERT_EQ(Set(*hive, "Policies", "Short", kRegBinary, "\x07"), kErrorSuccess);
  hive->Commit();
  const Snapshot once = Now();
  const ino_t written = Inode();
  EXPECT_NE(once, before);
  hive->Commit();
  EXPECT_EQ(Now(), once);
  EXPECT_EQ(Inode(), written);
}

// Every call on a root other than the store's own fails with kErrorInvalidHandle, while the
// store's own root answers.
TEST_F(HiveFile, RootsOtherThanTheHivesAreUnknownHandles) {
  auto hive = Open();
  for (RootKey root : {RootKey::ClassesRoot, RootKey::CurrentUser}) {
    RegKey key = 0;
    EXPECT_EQ(hive->OpenKey(RootHandle(root), "Microsoft", kKeyRead, &key), kErrorInvalidHandle);
    EXPECT_EQ(hive->CreateKey(RootHandle(root), "x", kKeyAllAccess, &key, nullptr),
              kErrorInvalidHandle);
    EXPECT_EQ(hive->DeleteKey(RootHandle(root), "Microsoft"), kErrorInvalidHandle);
    std::uint32_t count = 0;
    EXPECT_EQ(hive->QueryInfoKey(RootHandle(root), &count, nullptr), kErrorInvalidHandle);
  }
  std::uint32_t count = 0;
  EXPECT_EQ(hive->QueryInfoKey(kRoot, &count, nullptr), kErrorSuccess);
  EXPECT_EQ(count, 2u);
}

// Flock locks belong to each open file, so a second open of the hive cannot take an exclusive lock
// while a store has it. Once the store is destroyed it can.
TEST_F(HiveFile, TheHiveIsHeldForTheWholeCommand) {
  const int other = ::open(Path().c_str(), O_RDONLY);
  ASSERT_GE(other, 0);
  {
    auto hive = Open();
    EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0);
  }
  EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  ::close(other);
}

// A hive's base block changed in place: the word at an offset, the checksum put right again.
void SetWord(const fs::path& path, std::size_t offset, std::uint32_t word) {
  // Recomputing the checksum after the patch makes the changed word, not the checksum, the reason
  // the hive is refused.
  Patch(path, offset, LittleEndian(word));
  FixChecksum(path);
}

TEST_F(HiveFile, DamagedOrUnsupportedHivesAreRefusedWithTheirReason) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> damage;
    std::string reason;
  };
  // Each refusal begins with the path and this text, followed by the reason; the "bin" case, with
  // an empty reason, checks only this prefix.
  const std::string damaged = ": not a hive file that can be used safely: ";
  const Case cases[] = {
      {"checksum", [](const fs::path& p) { Patch(p, 100, "x"); },
       "the checksum of its base block is wrong"},
      {"signature", [](const fs::path& p) { Patch(p, 0, "regx"); },
       "it does not begin with the hive signature \"regf\""},
      {"log", [](const fs::path& p) { SetWord(p, 28, 1); },
       "it is not a primary hive file but of type 1 (a log or an alternate)"},
      {"old", [](const fs::path& p) { SetWord(p, 24, 2); },
       "its format version 1.2 is not one of 1.3 to 1.6"},
      {"new", [](const fs::path& p) { SetWord(p, 24, 7); },
       "its format version 1.7 is not one of 1.3 to 1.6"},
      {"truncated", [](const fs::path& p) { fs::resize_file(p, 6000); },
       "it is cut short: 6000 bytes of the "},
      {"tiny", [](const fs::path& p) { fs::resize_file(p, 100); },
       "it is shorter (100 bytes) than the 4096 bytes of a hive's base block"},
      {"bin", [](const fs::path& p) { Patch(p, 4096, "hbix"); }, ""},
  };
  // The hive is rebuilt for each case, because the previous case damaged it.
  for (const Case& c : cases) {
    MakeHive(Path(), kSoftware);
    c.damage(Path());
    const Snapshot before = Now();
    for (Use use : {Use::Read, Use::Change}) {
      const std::string message = Message([&] { Open(use); });
      // An rfind from position 0 that returns 0 is a prefix test, so a message may carry more
      // after the reason.
      EXPECT_EQ(message.rfind(Path().string() + damaged + c.reason, 0), 0u)
          << c.what << ": " << message;
    }
    // Neither use of the store writes anything when it refuses the file.
    EXPECT_EQ(Now(), before) << c.what;
  }
}

TEST_F(HiveFile, WhatCannotBeReplacedSafelyIsRefusedBeforeAnythingRuns) {
  ::chmod(Path().c_str(), 0444);
  const Snapshot before = Now();
  // With mode 0444, a store meant for changes is refused on construction. A reader opens, takes a
  // change in memory, and is refused only when it commits.
  EXPECT_EQ(Message([&] { Open(); }),
            Path().string() +
                ": not writable (it is read-only, or you may not write it), and the command "
                "would change it");
  {
    auto reader = Open(Use::Read);
    EXPECT_EQ(Get(*reader, "Microsoft\\Windows", "Number"), std::string("4:\x2a\0\0\0", 6));
    ASSERT_EQ(Set(*reader, "Policies", "Short", kRegBinary, "\x07"), kErrorSuccess);
    EXPECT_EQ(Message([&] { reader->Commit(); }),
              Path().string() +
                  ": not writable (it is read-only, or you may not write it), and the command "
                  "would change it");
  }
  EXPECT_EQ(Now(), before);

  // A missing file, a folder, and a link to nothing are each refused with their own message.
  fs::create_directory(Path("folder"));
  fs::create_symlink(Path("nowhere"), Path("link"));
  const std::string missing = Path("missing").string();
  EXPECT_EQ(Message([&] { HiveRegistry(missing, RootKey::LocalMachine, Use::Read); }),
            missing + ": there is no such hive file");
  const std::string folder = Path("folder").string();
  EXPECT_EQ(Message([&] { HiveRegistry(folder, RootKey::LocalMachine, Use::Read); }),
            folder + ": a folder, not a hive file");
  const std::string link = Path("link").string();
  EXPECT_EQ(Message([&] { HiveRegistry(link, RootKey::LocalMachine, Use::Change); }),
            link + ": a symbolic link to " + Path("nowhere").string() + ", which does not exist");
}

TEST_F(HiveFile, AHiveNotShutDownCleanlyIsReadWithAWarningAndNeverWritten) {
  SetWord(Path(), 8, 2);  // secondary sequence number 2, primary 1
  const Snapshot before = Now();
  const std::string refusal =
      Path().string() +
      ": the hive was not shut down cleanly, and its transaction logs may hold changes that "
      "have not reached it, so it is not written; start that Windows and shut it down cleanly "
      "first";
  const std::function<void(RegistryApi&)> writes[] = {
      [](RegistryApi& s) { Set(s, "Policies", "New", kRegSz, std::string("x\0", 2)); },
      [](RegistryApi& s) { s.DeleteValue(Create(s, "Microsoft\\Windows").get(), "Gone"); },
      [](RegistryApi& s) { Create(s, "Fresh"); },
      [](RegistryApi& s) { s.DeleteKey(kRoot, "Microsoft\\Windows\\Leaf"); },
  };
  for (const auto& write : writes) {
    auto hive = Open();
    // The unclean hive opens with a warning, and reads still work.
    ASSERT_TRUE(hive->Warning().has_value());
    EXPECT_EQ(*hive->Warning(),
              Path().string() +
                  ": the hive was not shut down cleanly: its transaction logs may hold changes "
                  "that have not reached it, so what it shows may be out of date");
    EXPECT_EQ(Get(*hive, "Microsoft\\Windows", "Number"), std::string("4:\x2a\0\0\0", 6));
    write(*hive);
    // Each of the four kinds of write sets Refusal, and the commit throws that same text and
    // leaves the file untouched.
    EXPECT_EQ(hive->Refusal(), refusal);
    EXPECT_EQ(Message([&] { hive->Commit(); }), refusal);
    EXPECT_EQ(Now(), before);
  }
  // Reading alone, and writing what it holds already, is no write.
  {
    auto hive = Open();
    Set(*hive, "Microsoft\\Windows", "Number", kRegDword, std::string("\x2a\0\0\0", 4));
    EXPECT_EQ(hive->Refusal(), std::nullopt);
    EXPECT_EQ(Message([&] { hive->Commit(); }), "no failure");
  }
  EXPECT_EQ(Now(), before);
}

TEST_F(HiveFile, WhatTheHiveLibraryWouldWriteWronglyIsRefused) {
  // One byte over the 16,344 bytes named in the messages. GrowHive puts a value of this size into
  // Big, built as a hex list of 0x62 bytes.
  const std::string big(16345, 'b');
  GrowHive(
      Path(), "[\\Big]\n\"Large\"=hex:" + [&] {
        std::string hex;
        for (std::size_t i = 0; i < big.size(); ++i) hex += i == 0 ? "62" : ",62";
        return hex;
      }() + "\n\n");
  struct Case {
    const char* what;
    std::function<void(RegistryApi&)> write;
    std::string message;
  };
  const Case cases[] = {
      {"key", [](RegistryApi& s) { Create(s, "Policies\\Caf\xe9"); },
       "the new key [\\Policies\\Caf\xc3\xa9] has a name that is not ASCII, which the hive "
       "library may file in the wrong place; nothing was written"},
      {"value", [](RegistryApi& s) { Set(s, "Policies", "Caf\xe9", kRegDword, "\1\0\0\0"); },
       "the new value [\\Policies] \"Caf\xc3\xa9\" has a name that is not ASCII, which the hive "
       "library may file in the wrong place; nothing was written"},
      {"big", [&](RegistryApi& s) { Set(s, "Policies", "Huge", kRegBinary, big); },
       "the value [\\Policies] \"Huge\" is over 16,344 bytes, which this hive's format keeps in "
       "records the hive library does not write; nothing was written"},
      {"beside big", [](RegistryApi& s) { Set(s, "Big", "small", kRegDword, "\1\0\0\0"); },
       "the key [\\Big] holds a value over 16,344 bytes, which the hive library would write "
       "again in a form the system misreads; nothing was written"},
  };
  const Snapshot before = Now();
  for (const Case& c : cases) {
    auto hive = Open();
    c.write(*hive);
    // Found before anything is written, for a plan, and then by the commit itself.
    EXPECT_EQ(hive->Refusal(), Path().string() + ": " + c.message) << c.what;
    EXPECT_EQ(ReadWholeFile(Path()), before.bytes) << c.what;
    EXPECT_EQ(Message([&] { hive->Commit(); }), Path().string() + ": " + c.message) << c.what;
    EXPECT_EQ(Now(), before) << c.what;
  }
  // Removing the key that holds it rewrites no value; a hive of version 1.3 keeps big values in
  // one cell, as hivex writes them.
  {
    auto hive = Open();
    ASSERT_EQ(hive->DeleteKey(kRoot, "Big"), kErrorSuccess);
    hive->Commit();
    EXPECT_EQ(ExportHive(Path()).find("Big"), std::string::npos);
  }
  // Word 24 holds the minor format version, as the "old" and "new" cases above show, so 3 makes
  // this a version 1.3 hive, in which the big value is written and read back whole.
  SetWord(Path(), 24, 3);
  auto hive = Open();
  ASSERT_EQ(Set(*hive, "Policies", "Huge", kRegBinary, big), kErrorSuccess);
  hive->Commit();
  EXPECT_EQ(Get(*Open(Use::Read), "Policies", "Huge"), "3:" + big);
}

TEST_F(HiveFile, ADiskThatFillsUpLeavesTheHiveAsItWas) {
  const Snapshot before = Now();
  // Sizes at which the file may grow: none at all, one 4096-byte base block, a little more, and
  // one byte short of the whole hive, so that the write fails at different points.
  for (rlim_t room : {rlim_t{0}, rlim_t{4096}, rlim_t{4200}, rlim_t{before.bytes.size() - 1}}) {
    int answer[2];
    ASSERT_EQ(::pipe(answer), 0);
    // The file-size limit applies to a whole process, so a child limits itself and the test
    // process keeps writing freely.
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(answer[0]);
      ::signal(SIGXFSZ, SIG_IGN);
      rlimit limit{room, RLIM_INFINITY};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      auto hive = Open();
      Set(*hive, "Policies", "More", kRegBinary, std::string(3000, 'm'));
      std::string message = Message([&] { hive->Commit(); });
      // The snapshot is taken right after the failed commit, while the limit still holds.
      message += Now() == before ? " [as before]" : " [changed]";
      // With room again, the same command's changes, still as it left them, can be written.
      limit.rlim_cur = RLIM_INFINITY;
      ::setrlimit(RLIMIT_FSIZE, &limit);
      // The first four characters are the type and two bytes of the value ("3:mm"), which show
      // that the change survived the failed commit. The second commit, with room again, must
      // succeed.
      message += "\n" + Get(*hive, "Policies", "More").substr(0, 4) + " " +
                 Message([&] { hive->Commit(); });
      // The child ends with _exit, so neither googletest nor the parent's state is run or flushed
      // twice in the child.
      [[maybe_unused]] ssize_t sent = ::write(answer[1], message.data(), message.size());
      ::_exit(0);
    }
    ::close(answer[1]);
    std::string message;
    char block[512];
    // Reads until end of file, which comes once the child has exited and both write ends of the
    // pipe are closed.
    for (ssize_t got; (got = ::read(answer[0], block, sizeof block)) > 0;)
      message.append(block, got);
    ::close(answer[0]);
    ::waitpid(child, nullptr, 0);
    EXPECT_EQ(message.rfind(Path().string() + ": the changed registry could not be written (", 0),
              0u)
        << room << ": " << message;
    EXPECT_NE(message.find("); the file is as it was [as before]\n3:mm no failure"),
              std::string::npos)
        << message;
    // The child's second commit wrote the value, and it is read back here by the parent.
    auto written = Open(Use::Read);
    EXPECT_EQ(Get(*written, "Policies", "More"), "3:" + std::string(3000, 'm'));
    written.reset();
    EXPECT_EQ(SortedNames(folder_), before.names) << room;
    // The hive is rebuilt so that the next room starts from the same bytes, which the assertion
    // checks.
    MakeHive(Path(), kSoftware);  // for the next room
    ASSERT_EQ(Now(), before) << room;
  }
}

// The NTFS security descriptor as ntfs-3g shows it, which this file system cannot hold: the hive
// has one, and what is given to another file is recorded, or refused.
class FakeNtfsAttributes final : public ExtendedAttributes {
 public:
  std::string hive;  // the file that has the descriptor
  std::vector<char> descriptor;
  // A nonzero errno here is returned instead of reading; the same holds for refuse_set and
  // writing.
  int refuse_get = 0;
  int refuse_set = 0;
  struct Given {
    std::string path;
    std::string name;
    std::vector<char> bytes;
    // Recorded when Set is called, together with the content, so the test can tell which file the
    // descriptor went to and what it held.
    ino_t inode = 0;  // of the file at that moment
    std::string content;
  };
  std::vector<Given> given;

  int Get(const std::string& path, const char* name, std::vector<char>& bytes) override {
    if (refuse_get != 0) return refuse_get;
    // Only the hive's own path has the descriptor; any other file or name reports ENODATA.
    if (path != hive || std::string(name) != "system.ntfs_acl") return ENODATA;
    bytes = descriptor;
    return 0;
  }
  int Set(const std::string& path, const char* name, const std::vector<char>& bytes) override {
    if (refuse_set != 0) return refuse_set;
    struct stat status;
    given.push_back({path, name, bytes, ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0,
                     ReadWholeFile(path)});
    return 0;
  }
};

TEST_F(HiveFile, TheNtfsSecurityDescriptorIsGivenToTheFileThatReplacesTheHive) {
  FakeNtfsAttributes attributes;
  attributes.hive = Path().string();
  attributes.descriptor = {'\x01', '\0', '\x04', '\x80', 'S', 'D', '\0', '\xff'};
  {
    HiveRegistry hive(Path().string(), RootKey::LocalMachine, Use::Change,
                      {&SystemFiles(), &attributes});
    ASSERT_EQ(Set(hive, "Policies", "Short", kRegBinary, "\x07\x08"), kErrorSuccess);
    hive.Commit();
  }
  // The descriptor is given exactly once, to a different file in the same folder.
  ASSERT_EQ(attributes.given.size(), 1u);
  const FakeNtfsAttributes::Given& given = attributes.given[0];
  EXPECT_EQ(fs::path(given.path).parent_path(), folder_);
  EXPECT_NE(given.path, Path().string());
  EXPECT_EQ(given.name, "system.ntfs_acl");
  EXPECT_EQ(given.bytes, attributes.descriptor);
  // Given to the new file whole, the one that then took the hive's place.
  EXPECT_EQ(given.content, ReadWholeFile(Path()));
  // That file's content and inode at the moment it was given are those of the hive after the
  // commit, so the descriptor was set on the new file before it took the hive's place.
  EXPECT_EQ(given.inode, Inode());
  EXPECT_EQ(Get(*Open(Use::Read), "Policies", "Short"), "3:\x07\x08");
  // Only SOFTWARE remains, so the new file replaced the hive and nothing was left beside it.
  EXPECT_EQ(SortedNames(folder_), std::vector<std::string>{"SOFTWARE"});
}

TEST_F(HiveFile, ADescriptorThatCannotBeKeptLeavesTheHiveAsItWas) {
  struct Case {
    const char* what;
    int refuse_get;
    int refuse_set;
    std::string reason;  // empty: the hive is written
  };
  // The reasons are the standard strerror texts for EPERM and EIO. ENOTSUP on reading means there
  // is no descriptor to keep: the hive is written, and Set is never called.
  const Case cases[] = {
      {"not given", 0, EPERM, "Operation not permitted"},
      {"not read", EIO, 0, "Input/output error"},
      {"no such attribute on this file system", ENOTSUP, 0, ""},
  };
  for (const Case& c : cases) {
    MakeHive(Path(), kSoftware);
    const Snapshot before = Now();
    FakeNtfsAttributes attributes;
    attributes.hive = Path().string();
    attributes.descriptor = {'S', 'D'};
    attributes.refuse_get = c.refuse_get;
    attributes.refuse_set = c.refuse_set;
    HiveRegistry hive(Path().string(), RootKey::LocalMachine, Use::Change,
                      {&SystemFiles(), &attributes});
    ASSERT_EQ(Set(hive, "Policies", "Short", kRegBinary, "\x07"), kErrorSuccess);
    const std::string message = Message([&] { hive.Commit(); });
    if (c.reason.empty()) {
      EXPECT_EQ(message, "no failure") << c.what;
      EXPECT_NE(Now(), before) << c.what;
      EXPECT_TRUE(attributes.given.empty()) << c.what;
      continue;
    }
    // A failed read or a refused write of the descriptor stops the commit with the error's text,
    // leaving the hive's bytes and the folder's names as they were.
    EXPECT_EQ(message, Path().string() +
                           ": the file's NTFS security descriptor could not be given to the new "
                           "file (" +
                           c.reason + "); the file is as it was")
        << c.what;
    EXPECT_EQ(Now(), before) << c.what;
  }
}

}  // namespace
}  // namespace quillmark::testing
