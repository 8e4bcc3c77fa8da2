#include "cli/cli_output.h"
#include "cli/image_cli.h"
#include "cli/usage_errors.h"

namespace quillmark {

int RunImageCommand(const Options&, const Command&, std::ostream&, std::ostream& err) {
  // The hive store needs a library the Windows programs do without.
  return Usage(err, UsageError(kUsageImageNotHere));
}

}  // namespace quillmark
