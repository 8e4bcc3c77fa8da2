// quillmark-cli --image DIR: the commands on an offline Windows installation, for one profile,
// the default profile or all of them. Worked on where the hive store is (not Windows).
#pragma once

#include <ostream>

#include "cli/cli_options.h"

namespace quillmark {

// The exit status: 0 done, 1 a failure, 2 bad usage.
int RunImageCommand(const Options& options, const Command& command, std::ostream& out,
                    std::ostream& err);

}  // namespace quillmark
