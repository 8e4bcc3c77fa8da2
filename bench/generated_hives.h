// Hives for the benchmarks, made through hivex: a SOFTWARE hive the size of a well-used one
// (about 100 MB and 300,000 keys), made once and kept in the build folder, and small SYSTEM and
// user hives. Each holds the tweaks' keys as a fresh Windows 7 has them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quillmark::bench {

// An account of the generated installation.
struct BenchProfile {
  std::string name;
  std::string sid;
};

// The accounts the generated SOFTWARE hive lists.
const std::vector<BenchProfile>& BenchProfiles();

// The generated SOFTWARE hive, made when missing.
std::filesystem::path SoftwareHive();
// A SYSTEM hive whose current control set is ControlSet001.
void MakeSystemHive(const std::filesystem::path& path);
// A user's NTUSER.DAT.
void MakeUserHive(const std::filesystem::path& path);

}  // namespace quillmark::bench
