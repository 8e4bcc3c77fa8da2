// System queries that answer for an offline installation as it would for the program (a 32-bit
// process) running on it, from the installation's own registry: its version, build, service
// pack and product type, and the processor architecture its environment names. Linux only.
#pragma once

#include <cstdint>
#include <string>

#include "sysinfo/system_queries.h"

namespace quillmark {

class InstallationSystem final : public SystemQueries {
 public:
  // machine is the installation's HKEY_LOCAL_MACHINE. Raises ERegistryException when a value it
  // reads is of a type Windows does not give it.
  explicit InstallationSystem(RegistryApi& machine);

  // As the registry states them, for the user to read.
  struct Description {
    std::string product_name;
    std::string current_version;
    std::string build_number;
    std::string edition_id;
    std::string architecture;
  };
  const Description& Described() const { return described_; }

  Kernel32Entries FindKernel32Entries() override;
  bool IsWow64Process() override;
  std::uint16_t NativeProcessorArchitecture() override { return architecture_; }
  // What a 32-bit process is told: x86, under WOW64 as well.
  std::uint16_t ProcessorArchitecture() override { return 0; }
  bool QueryVersion(OsVersionRecord& record) override;
  int GetSystemMetrics(int) override { return 0; }
  RegistryApi& Registry() override { return machine_; }

 private:
  RegistryApi& machine_;
  Description described_;
  std::uint32_t major_ = 0;
  std::uint32_t minor_ = 0;
  std::uint32_t build_ = 0;
  std::string service_pack_;
  std::uint8_t product_type_ = 0;
  std::uint16_t architecture_ = 0xFFFF;
};

}  // namespace quillmark
