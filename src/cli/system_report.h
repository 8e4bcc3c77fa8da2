// What the system check sees of a system, as the command line's system command prints it.
#pragma once

#include <ostream>

#include "sysinfo/operating_system_info.h"
#include "sysinfo/startup_identification.h"
#include "sysinfo/system_queries.h"

namespace quillmark {

// The system's identification into results, as the main window's Info1 would publish it.
TOperatingSystemInfo IdentifiedSystem(SystemQueries& system, IdentificationResults& results);

// "major version: 6" and the other findings, one a line, ending with "gate: passes" or
// "gate: refuses". Raises Exception when the system cannot be identified.
void PrintIdentification(SystemQueries& system, std::ostream& out);

}  // namespace quillmark
