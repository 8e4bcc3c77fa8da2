// quillmark-cli --image on an installation the size of a well-used one: the generated SOFTWARE
// hive (about 100 MB), a SYSTEM hive, three accounts and the default profile. Each command runs
// in a process of its own on a fresh copy of the installation; its wall time and peak memory are
// printed. Run by scripts/bench-image; a benchmark, not a test.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "generated_hives.h"

namespace {

namespace fs = std::filesystem;
using quillmark::bench::BenchProfiles;

struct Measured {
  double seconds = 0;
  double peak_mb = 0;
  int code = -1;
};

// The command line in a child process: its time, its peak memory, its exit status.
Measured Run(const std::vector<std::string>& args) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    std::ostringstream out, err;
    ::_exit(quillmark::RunCli(args, out, err));
  }
  int status = 0;
  rusage usage{};
  ::wait4(child, &status, 0, &usage);
  Measured measured;
  measured.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  measured.peak_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  measured.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return measured;
}

// The installation, made once: the generated SOFTWARE hive lists the accounts.
fs::path Installation() {
  const fs::path root = fs::path(QUILLMARK_BENCH_DIR) / "bench-installation";
  if (fs::exists(root / "ready")) return root;
  fs::remove_all(root);
  const fs::path config = root / "Windows" / "System32" / "config";
  fs::create_directories(config);
  fs::copy_file(quillmark::bench::SoftwareHive(), config / "SOFTWARE");
  quillmark::bench::MakeSystemHive(config / "SYSTEM");
  std::vector<std::string> folders = {"Default"};
  for (const auto& profile : BenchProfiles()) folders.push_back(profile.name);
  for (const std::string& folder : folders) {
    fs::create_directories(root / "Users" / folder);
    quillmark::bench::MakeUserHive(root / "Users" / folder / "NTUSER.DAT");
  }
  std::FILE* ready = std::fopen((root / "ready").c_str(), "w");
  if (ready != nullptr) std::fclose(ready);
  return root;
}

}  // namespace

int main() {
  const fs::path installation = Installation();
  const fs::path run = fs::path(QUILLMARK_BENCH_DIR) / "bench-installation-run";
  const double software_mb =
      static_cast<double>(fs::file_size(installation / "Windows/System32/config/SOFTWARE")) /
      (1024.0 * 1024.0);
  std::printf("SOFTWARE hive: %.1f MB; profiles: %zu and the default\n", software_mb,
              BenchProfiles().size());
  std::printf("%-40s %9s %12s %6s\n", "command", "wall s", "peak MB", "exit");
  const std::vector<std::vector<std::string>> commands = {
      {"--profile", "alice", "status"},       {"--profile", "alice", "plan", "all"},
      {"--profile", "alice", "apply", "all"}, {"--profile", "all", "plan", "all"},
      {"--profile", "all", "apply", "all"},
  };
  for (const auto& command : commands) {
    fs::remove_all(run);
    fs::copy(installation, run, fs::copy_options::recursive);
    std::vector<std::string> args = {"--image", run.string()};
    args.insert(args.end(), command.begin(), command.end());
    std::string shown;
    for (const std::string& word : command) shown += (shown.empty() ? "" : " ") + word;
    const Measured measured = Run(args);
    std::printf("%-40s %9.3f %12.1f %6d\n", shown.c_str(), measured.seconds, measured.peak_mb,
                measured.code);
  }
  fs::remove_all(run);
  return 0;
}
