/*
 * Answers the system queries for an offline Windows installation from that installation's own
 * HKEY_LOCAL_MACHINE. The constructor reads the version key, the environment key and the product
 * options key once. It parses the version numbers and maps names to codes, and every query
 * afterwards answers from those fields with no further registry reads. A key that is missing
 * leaves its fields at their starting values: version 0.0, an empty service pack, product type 0
 * and architecture 0xFFFF.
 */
#include "cli/installation_system.h"

#include <charconv>
#include <cstring>

#include "core/ascii_case.h"
#include "registry/tregistry.h"

namespace quillmark {

namespace {

constexpr const char* kCurrentVersion = "\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
constexpr const char* kEnvironment =
    "\\SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";
constexpr const char* kProductOptions = "\\SYSTEM\\CurrentControlSet\\Control\\ProductOptions";

struct Named {
  const char* name;
  std::uint16_t code;
};
constexpr Named kArchitectures[] = {{"x86", 0}, {"IA64", 6}, {"AMD64", 9}, {"ARM64", 12}};
constexpr Named kProductTypes[] = {{"WinNT", 1}, {"LanmanNT", 2}, {"ServerNT", 3}};

// A case-insensitive search of a name table, where the first match wins. For example, "amd64"
// gives 9, while an empty or unknown name gives the caller's otherwise.
std::uint16_t Code(const std::string& name, const Named* table, std::size_t size,
                   std::uint16_t otherwise) {
  for (std::size_t i = 0; i < size; ++i) {
    if (EqualsNoCase(name, table[i].name)) return table[i].code;
  }
  return otherwise;
}

// A text value; empty when it is missing or not text.
std::string Text(TRegistry& registry, const char* name) {
  if (!registry.ValuePresent(name)) return {};
  const RegValueKind kind = registry.ValueKind(name);
  // A value of another kind, such as a number, yields an empty text rather than being read as one.
  if (kind != RegValueKind::KindString && kind != RegValueKind::KindExpandString) return {};
  return registry.ReadText(name);
}

// The leading number of a text ("6" of "6.1"), and where it ends.
std::uint32_t Number(std::string_view text, std::size_t& end) {
  std::uint32_t number = 0;
  // from_chars takes only leading digits. "6.1" gives 6 with end 1; a text with no leading digit
  // gives 0 with end 0; a number too large for 32 bits gives 0.
  const auto [at, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  end = static_cast<std::size_t>(at - text.data());
  return error == std::errc() ? number : 0;
}

}  // namespace

InstallationSystem::InstallationSystem(RegistryApi& machine) : machine_(machine) {
  TRegistry registry(machine, kKeyRead);
  registry.SelectRoot(RootKey::LocalMachine);
  if (registry.OpenAsCurrent(kCurrentVersion, false)) {
    described_.product_name = Text(registry, "ProductName");
    described_.current_version = Text(registry, "CurrentVersion");
    described_.build_number = Text(registry, "CurrentBuildNumber");
    if (described_.build_number.empty()) described_.build_number = Text(registry, "CurrentBuild");
    described_.edition_id = Text(registry, "EditionID");
    service_pack_ = Text(registry, "CSDVersion");
    std::size_t end = 0;
    major_ = Number(described_.current_version, end);
    // A minor number is read only after a dot: "6.1" gives 6 and 1, while "10" leaves the minor
    // number at 0.
    if (end < described_.current_version.size() && described_.current_version[end] == '.') {
      std::size_t ignored = 0;
      minor_ = Number(std::string_view(described_.current_version).substr(end + 1), ignored);
    }
    // Windows 10 and later keep "6.3" there for old programs, and the true numbers beside it.
    if (registry.ValueKind("CurrentMajorVersionNumber") == RegValueKind::KindInteger) {
      // For example, CurrentVersion "6.3" beside a major number of 10 and a minor number of 0
      // gives 10.0.
      major_ = static_cast<std::uint32_t>(registry.ReadNumber("CurrentMajorVersionNumber"));
      minor_ = registry.ValueKind("CurrentMinorVersionNumber") == RegValueKind::KindInteger
                   ? static_cast<std::uint32_t>(registry.ReadNumber("CurrentMinorVersionNumber"))
                   : 0;
    }
    // The build is the leading digits of the build text, so "7601" gives 7601 and an empty text
    // gives 0.
    build_ = Number(described_.build_number, end);
  }
  if (registry.OpenAsCurrent(kEnvironment, false)) {
    described_.architecture = Text(registry, "PROCESSOR_ARCHITECTURE");
    architecture_ =
        Code(described_.architecture, kArchitectures, std::size(kArchitectures), 0xFFFF);
  }
  if (registry.OpenAsCurrent(kProductOptions, false)) {
    product_type_ = static_cast<std::uint8_t>(
        Code(Text(registry, "ProductType"), kProductTypes, std::size(kProductTypes), 0));
  }
}

Kernel32Entries InstallationSystem::FindKernel32Entries() {
  // Both entries came with Windows XP.
  const bool xp_or_later = major_ > 5 || (major_ == 5 && minor_ >= 1);
  // XP is 5.1, so when no version was read (0.0) both entries are reported missing.
  return {true, xp_or_later, xp_or_later};
}

bool InstallationSystem::IsWow64Process() {
  // True for every code in the table except x86's; an unknown architecture (0xFFFF) counts as not
  // 64-bit.
  return architecture_ == 6 || architecture_ == 9 || architecture_ == 12;
}

bool InstallationSystem::QueryVersion(OsVersionRecord& record) {
  const std::uint32_t size = record.size;
  if (size != kBasicVersionRecordSize && size != kExtendedVersionRecordSize) return false;
  record = OsVersionRecord{};
  record.size = size;
  record.major = major_;
  record.minor = minor_;
  record.build = build_;
  record.platform = 2;  // every installation with these hives is of the NT family
  // The record was zeroed first and the copy stops before the last byte, so csd stays terminated
  // even when the service pack text is long.
  std::strncpy(record.csd, service_pack_.c_str(), sizeof record.csd - 1);
  if (size == kExtendedVersionRecordSize) {
    constexpr std::string_view kServicePack = "Service Pack ";
    // "Service Pack 1" gives 1; any other text leaves the major service pack number at 0.
    if (service_pack_.starts_with(kServicePack)) {
      std::size_t end = 0;
      record.service_pack_major = static_cast<std::uint16_t>(
          Number(std::string_view(service_pack_).substr(kServicePack.size()), end));
    }
    record.product_type = product_type_;
  }
  return true;
}

}  // namespace quillmark
