/*
 * Identifies the system into IdentificationResults, builds TOperatingSystemInfo from them and
 * refreshes it, then prints its findings one per line, ending with SystemGatePasses' verdict.
 */
#include "cli/system_report.h"

#include "sysinfo/system_gate.h"

namespace quillmark {

TOperatingSystemInfo IdentifiedSystem(SystemQueries& system, IdentificationResults& results) {
  Identify(system, results);
  TOperatingSystemInfo info(results);
  // Refreshed before it is returned, so callers read only refreshed values.
  info.Refresh();
  return info;
}

void PrintIdentification(SystemQueries& system, std::ostream& out) {
  // Kept here because the platform, WOW64 and processor architecture lines are read from results,
  // not from info.
  IdentificationResults results;
  const TOperatingSystemInfo info = IdentifiedSystem(system, results);
  out << "major version: " << info.MajorVersion() << '\n'
      << "minor version: " << info.MinorVersion() << '\n'
      << "build number: " << info.BuildNumber() << '\n'
      << "platform: " << results.version.platform << '\n'
      << "OS name: " << info.OSName() << '\n'
      << "edition: " << info.OSEdition() << '\n'
      << "WOW64: " << (results.wow64 ? "yes" : "no") << '\n'
      << "processor architecture: " << results.processor_architecture << '\n'
      << "gate: " << (SystemGatePasses(info) ? "passes" : "refuses") << '\n';
}

}  // namespace quillmark
