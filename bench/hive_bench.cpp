// The hive store on a SOFTWARE hive the size of a well-used one (about 100 MB and 300,000 keys),
// mounted with a SYSTEM and a user hive as an installation's are. One run times opening the
// hives, a full probe run, an apply and its commit, and reports the peak memory beside the
// SOFTWARE hive's size. Run by scripts/bench-hive; a benchmark, not a test.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "generated_hives.h"
#include "image/hive_set.h"
#include "image/merged_classes.h"
#include "image/mounted_registry.h"
#include "tweaks/engine_command.h"
#include "tweaks/headless_tweak_list.h"

namespace quillmark {
namespace {

namespace fs = std::filesystem;

double Seconds(const std::chrono::steady_clock::time_point& since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void HiveSteps(benchmark::State& state) {
  const fs::path source = bench::SoftwareHive();
  const fs::path folder = fs::path(QUILLMARK_BENCH_DIR) / "bench-hive-run";
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy_file(source, folder / "SOFTWARE");
    bench::MakeSystemHive(folder / "SYSTEM");
    bench::MakeUserHive(folder / "NTUSER.DAT");
    state.ResumeTiming();

    auto start = std::chrono::steady_clock::now();
    HiveSet hives;
    const auto open = [&](const char* name, RootKey root) -> RegistryApi* {
      return &hives.Open((folder / name).string(), root, HiveRegistry::Use::Change);
    };
    RegistryApi* software = open("SOFTWARE", RootKey::LocalMachine);
    RegistryApi* system = open("SYSTEM", RootKey::LocalMachine);
    RegistryApi* user = open("NTUSER.DAT", RootKey::CurrentUser);
    constexpr RootKey kMachine = RootKey::LocalMachine;
    MountedRegistry mounted({
        {kMachine, {"SOFTWARE"}, software, kMachine, {}},
        {kMachine, {"SYSTEM"}, system, kMachine, {}},
        {kMachine, {"SYSTEM", "CurrentControlSet"}, system, kMachine, {"ControlSet001"}},
        {RootKey::CurrentUser, {}, user, RootKey::CurrentUser, {}},
    });
    MergedClasses store(mounted, false);
    state.counters["open_s"] = Seconds(start);

    start = std::chrono::steady_clock::now();
    HeadlessTweakList list;
    const auto probed =
        RunEngineCommand(store, EngineCommand{EngineCommand::Kind::Status, ""}, list);
    state.counters["probe_s"] = Seconds(start);

    start = std::chrono::steady_clock::now();
    const auto applied = RunEngineCommand(
        store, EngineCommand{EngineCommand::Kind::Apply, std::string(14, 'x')}, list);
    state.counters["apply_s"] = Seconds(start);

    start = std::chrono::steady_clock::now();
    hives.Commit("");
    state.counters["commit_s"] = Seconds(start);
    if (probed || applied) state.SkipWithError((probed ? *probed : *applied).c_str());
  }
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  state.counters["hive_MB"] = static_cast<double>(fs::file_size(source)) / (1024.0 * 1024.0);
  fs::remove_all(folder);
}

BENCHMARK(HiveSteps)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace quillmark

BENCHMARK_MAIN();
