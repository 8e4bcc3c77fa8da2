// The engine over hive files against the engine over the memory store: random registry states
// around the tweaks' keys, made once as a memory store and once as three hives (one for each
// root), and random commands over both, some with a call refused. The rows, the message and the
// whole tree afterwards must be the same; the hives are read back by regfexport.
#include <gtest/gtest.h>
#include <hivex.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "image/hive_set.h"
#include "image/mounted_registry.h"
#include "regfile/registry_script.h"
#include "support/files.h"
#include "support/hive_files.h"
#include "support/hive_records.h"
#include "support/hive_values.h"
#include "support/random_states.h"
#include "support/watched_store.h"
#include "tweaks/engine_command.h"
#include "tweaks/headless_tweak_list.h"

namespace quillmark::testing {
namespace {

namespace fs = std::filesystem;
using Key = MemoryRegistry::Key;

// What one run of a command leaves behind: the tweak list's boxes, the engine's failure message if
// it gave one, and the whole tree, once as records and once as short values.
struct Outcome {
  std::string rows;
  std::optional<std::string> failure;
  std::vector<std::string> records;
  std::vector<std::string> short_values;
};

// Each store lists keys and values in its own order, so both lists are sorted before they are
// compared.
void Sort(Outcome& outcome) {
  std::sort(outcome.records.begin(), outcome.records.end());
  std::sort(outcome.short_values.begin(), outcome.short_values.end());
}

TEST(HiveDifferential, TheEngineOverHivesDoesWhatItDoesOverTheMemoryStore) {
  const fs::path folder = FreshTestFolder("quillmark-hive-differential-");
  // A fixed seed draws the same 24 states and commands on every run, so a failing round can be run
  // again; the trace below names it along with its state.
  std::mt19937 random(20261211);
  int refused = 0;
  int rewritten = 0;
  for (int round = 0; round < 24; ++round) {
    const std::string state = RandomTweakState(random);
    EngineCommand command;
    // Six draws map to three kinds: 0 is Defaults, 1 is Status, and 2 to 5 are Apply, so about two
    // rounds in three apply boxes.
    const unsigned kind = random() % 6;
    command.kind = kind == 0   ? EngineCommand::Kind::Defaults
                   : kind == 1 ? EngineCommand::Kind::Status
                               : EngineCommand::Kind::Apply;
    if (command.kind == EngineCommand::Kind::Apply) {
      for (int row = 0; row < 14; ++row) command.boxes += random() % 2 == 0 ? 'x' : '.';
    }
    // A first run over the memory store only counts the store calls the command makes, so that the
    // call to refuse can be drawn from among them.
    std::size_t calls = 0;
    {
      MemoryRegistry registry = LoadSnapshot(state);
      WatchedStore counted(registry);
      HeadlessTweakList list;
      RunEngineCommand(counted, command, list);
      calls = counted.calls.size();
    }
    // One round in three refuses a call, numbered from 1: with 9 calls it is one of 1 to 9. A
    // value of 0 refuses none.
    const std::size_t refuse_call = random() % 3 == 0 ? 1 + random() % calls : 0;
    SCOPED_TRACE("round " + std::to_string(round) + ", call " + std::to_string(refuse_call) +
                 " refused of " + std::to_string(calls) + "\n" + state);

    Outcome memory;
    {
      MemoryRegistry registry = LoadSnapshot(state);
      WatchedStore store(registry);
      store.refuse_call = refuse_call;
      HeadlessTweakList list;
      memory.failure = RunEngineCommand(store, command, list);
      memory.rows = list.Boxes();
      for (RootKey root : kRootKeys) {
        MemoryRecords(registry.Root(root), std::string(RootName(root)), memory.records);
        MemoryShortValues(registry.Root(root), std::string(RootName(root)), memory.short_values);
      }
    }

    Outcome hives;
    std::array<std::string, 3> paths;
    // The same state is loaded again and written out as three hive files, one per root and named
    // after it.
    const MemoryRegistry before = LoadSnapshot(state);
    for (std::size_t i = 0; i < 3; ++i) {
      paths[i] = (folder / std::string(RootName(kRootKeys[i]))).string();
      MakeHive(paths[i], HiveScript(before.Root(kRootKeys[i])));
    }
    std::array<std::string, 3> grown;
    // The bytes MakeHive produced are kept so that, after the command, a file whose bytes differ
    // counts as rewritten.
    for (std::size_t i = 0; i < 3; ++i) grown[i] = ReadWholeFile(paths[i]);
    {
      // One hive for each root, held and written together as an installation's are.
      HiveSet hive_set;
      std::vector<MountedRegistry::Mount> mounts;
      for (std::size_t i = 0; i < 3; ++i) {
        HiveRegistry& hive = hive_set.Open(paths[i], kRootKeys[i], HiveRegistry::Use::Change);
        mounts.push_back({kRootKeys[i], {}, &hive, kRootKeys[i], {}});
      }
      MountedRegistry registry(std::move(mounts));
      WatchedStore store(registry);
      store.refuse_call = refuse_call;
      HeadlessTweakList list;
      hives.failure = RunEngineCommand(store, command, list);
      hives.rows = list.Boxes();
      // The commit happens inside this scope, so the set and its hives are gone before the files
      // are read back below.
      hive_set.Commit("");
    }
    for (std::size_t i = 0; i < 3; ++i) {
      const std::string root(RootName(kRootKeys[i]));
      const std::vector<std::string> records = ExportedRecords(ExportHive(paths[i]), root);
      hives.records.insert(hives.records.end(), records.begin(), records.end());
      hive_h* hive = hivex_open(paths[i].c_str(), 0);
      ASSERT_NE(hive, nullptr) << paths[i];
      ShortValues(hive, hivex_root(hive), root, hives.short_values);
      hivex_close(hive);
      if (ReadWholeFile(paths[i]) != grown[i]) ++rewritten;
    }
    Sort(memory);
    Sort(hives);
    EXPECT_EQ(hives.rows, memory.rows);
    EXPECT_EQ(hives.failure, memory.failure);
    EXPECT_EQ(hives.records, memory.records);
    EXPECT_EQ(hives.short_values, memory.short_values);
    // Only the three hives may remain in the folder; nothing written beside them may be left over.
    EXPECT_EQ(
        SortedNames(folder),
        (std::vector<std::string>{"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE"}));
    if (memory.failure) ++refused;
    // Stop at the first failing round, so that its trace is the one reported.
    if (::testing::Test::HasFailure()) break;
  }
  // These floors check that the draws really exercised refusals, in more than 3 of the 24 rounds,
  // and real writes, in more than 10 of the 72 hive files.
  EXPECT_GT(refused, 3);
  EXPECT_GT(rewritten, 10);
  fs::remove_all(folder);
}

}  // namespace
}  // namespace quillmark::testing
