/*
 * Prints the CLI's results and returns its exit codes: Usage returns 2 and Fail returns 1, and the
 * other failure helpers print through Fail. Finish closes an engine command by printing the
 * failure first, then the rows as JSON or text.
 */
#include "cli/cli_output.h"

#include "cli/cli_texts.h"
#include "cli/json_output.h"
#include "core/failure_report.h"

namespace quillmark {

void PrintRows(const HeadlessTweakList& list, std::ostream& out) {
  for (int row = 0; row < list.RowCount(); ++row) {
    // A row prints as "3 [x] Caption", numbered from 0.
    out << row << (list.Checked(row) ? " [x] " : " [ ] ") << list.Caption(row) << '\n';
  }
}

int Usage(std::ostream& err, const UsageError& error) {
  err << kCliErrorPrefix << error.Message() << '\n' << kUsagePointer << '\n';
  return 2;
}

int Fail(std::ostream& err, const std::string& message) {
  err << kCliErrorPrefix << message << '\n';
  return 1;
}

int FailWithoutRows(const Options& options, const std::string& message, std::ostream& out,
                    std::ostream& err) {
  const int code = Fail(err, message);
  // An empty list, so the JSON object has no rows beside the message.
  if (options.json) PrintRowsJson(HeadlessTweakList(), message, out);
  return code;
}

int FailWithFile(std::ostream& err, const std::string& name, const Exception& failure) {
  return Fail(err, name + ": " + FailureBoxText(failure.Message()));
}

std::string RegistryOptions(const Options& options, const std::string& profile) {
  std::string named;
  if (options.registry_file) named = " --registry " + *options.registry_file;
  // ParseOptions refuses --image with --registry, so at most one of these applies. With "--image
  // /mnt" and profile "alice" the profile follows kCliProfileOption.
  if (options.image) named = " --image " + *options.image + kCliProfileOption + profile;
  return options.any_system ? named + " --any-system" : named;
}

void PrintRowsOrUnread(const HeadlessTweakList& list, bool read_back,
                       const std::string& registry_options, std::ostream& out) {
  if (!read_back) out << kCliNotReadBack << '\n';
  PrintRows(list, out);
  // Names the status command that would read the registry the options name.
  if (!read_back) out << kCliStatusPointer << registry_options << " status\n";
}

int Finish(const Options& options, const HeadlessTweakList& list,
           const std::optional<std::string>& failure, std::ostream& out, std::ostream& err) {
  const int code = failure ? Fail(err, *failure) : 0;
  if (options.json) {
    PrintRowsJson(list, failure, out);
  } else {
    // Passes no profile, so with --image the text after kCliProfileOption is empty.
    PrintRowsOrUnread(list, !failure, RegistryOptions(options), out);
  }
  return code;
}

}  // namespace quillmark
