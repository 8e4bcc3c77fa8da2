// What quillmark-cli prints: the rows, the failures after "error: ", and the rows after a
// failure, said not to be read back, with the status command that reads the registry's state.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "cli/cli_options.h"
#include "cli/usage_errors.h"
#include "core/failure_classes.h"
#include "tweaks/headless_tweak_list.h"

namespace quillmark {

void PrintRows(const HeadlessTweakList& list, std::ostream& out);

// The exit status of bad usage, 2, after its message and the pointer to the usage.
int Usage(std::ostream& err, const UsageError& error);
// The exit status of a failure, 1, after its message.
int Fail(std::ostream& err, const std::string& message);
// A failure before any row was read: with --json, an object without rows.
int FailWithoutRows(const Options& options, const std::string& message, std::ostream& out,
                    std::ostream& err);
// The failure of a file the user named, as the error box shows it, after the file's name.
int FailWithFile(std::ostream& err, const std::string& name, const Exception& failure);

// The options that name the registry a status command would read: " --registry FILE",
// " --image DIR --profile WHO", "" for the live one.
std::string RegistryOptions(const Options& options, const std::string& profile = "");

// The rows read back, or else the check boxes as they stand, said to be no read-back, and the
// status command that reads the registry named by registry_options.
void PrintRowsOrUnread(const HeadlessTweakList& list, bool read_back,
                       const std::string& registry_options, std::ostream& out);

// Prints what the command left: the rows read back, or after a failure the check boxes as they
// stand, said to be no read-back, and the status command that reads the registry the options
// name; the failure goes to err. The exit status.
int Finish(const Options& options, const HeadlessTweakList& list,
           const std::optional<std::string>& failure, std::ostream& out, std::ostream& err);

}  // namespace quillmark
