/*
 * Reads the command line in two steps: ParseOptions walks the arguments once, filling Options and
 * checking how the options combine, then CheckCommand takes the first word as the command. It
 * checks that command's argument count and the options it allows, and builds the Command with its
 * engine kind and rows from ParseRows. RunCli calls them in that order, answering help and version
 * between them. ChangesRegistry then tells whether a finished Command writes the registry. Every
 * refusal raises UsageError.
 */
#include "cli/cli_options.h"

#include "cli/row_selection.h"
#include "cli/usage_errors.h"

namespace quillmark {

void ParseOptions(const std::vector<std::string>& args, Options& options) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Options that take a value map to the field that holds it; all others give nullptr.
    std::optional<std::string>* value = arg == "--registry"  ? &options.registry_file
                                        : arg == "--image"   ? &options.image
                                        : arg == "--profile" ? &options.profile
                                        : arg == "--backup"  ? &options.backup_file
                                        : arg == "--part"    ? &options.part
                                                             : nullptr;
    if (value != nullptr) {
      // The value is the next argument, whatever it looks like: "--registry --user" takes "--user"
      // as the file. An option at the very end gets its own missing-value message.
      if (++i == args.size()) {
        throw UsageError(arg == "--part"      ? kUsagePartNeedsName
                         : arg == "--image"   ? kUsageNeedsDir
                         : arg == "--profile" ? kUsageProfileNeedsWho
                                              : kUsageNeedsFile,
                         arg);
      }
      // A second occurrence is refused even when it repeats the same value.
      if (*value) throw UsageError(kUsageGivenTwice, arg);
      *value = args[i];
    } else if (arg == "--user") {
      options.user = true;
    } else if (arg == "--any-system") {
      options.any_system = true;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == "--json") {
      options.json = true;
    } else if (arg.size() > 1 && arg.starts_with("-")) {
      throw UsageError(kUsageUnknownOption, arg);
    } else {
      options.words.push_back(arg);
    }
  }
  // These checks run after the loop, so the order of the options on the line does not matter.
  if (options.user && !options.registry_file) throw UsageError(kUsageUserNeedsRegistry);
  if (options.image && options.registry_file) throw UsageError(kUsageImageAndRegistry);
  if (options.profile && !options.image) throw UsageError(kUsageProfileNeedsImage);
}

Command CheckCommand(const Options& options) {
  if (options.words.empty()) throw UsageError(kUsageNoCommand);
  Command command;
  command.name = options.words[0];
  const std::string& name = command.name;
  // Counts the words after the command; "plan all" has one argument.
  const std::size_t arguments = options.words.size() - 1;
  if (name == "apply") {
    if (arguments == 0) throw UsageError(kUsageApplyNeedsRows);
    if (arguments > 1) throw UsageError(kUsageOneArgument, name);
    command.engine.kind = EngineCommand::Kind::Apply;
    // Apply takes exactly one row list.
    command.engine.boxes = ParseRows(options.words[1]);
  } else if (name == "plan") {
    if (arguments == 0) throw UsageError(kUsagePlanNeedsRows);
    command.plan = true;
    // "plan import FILE" records only the script; the engine's kind is left as it was defaulted.
    if (options.words[1] == "import") {
      if (arguments == 1) throw UsageError(kUsagePlanImportNeedsFile);
      if (arguments > 2) throw UsageError(kUsageOneArgument, "plan import");
      command.script = options.words[2];
    } else if (arguments > 1) {
      throw UsageError(kUsageOneArgument, name);
    } else if (options.words[1] == "defaults") {
      command.engine.kind = EngineCommand::Kind::Defaults;
    } else {
      command.engine.kind = EngineCommand::Kind::Apply;
      command.engine.boxes = ParseRows(options.words[1]);
    }
  } else if (name == "script") {
    // The rows and the file RunCli writes the deployment script to.
    if (arguments != 2) throw UsageError(kUsageScriptArguments);
    command.engine.kind = EngineCommand::Kind::Apply;
    command.engine.boxes = ParseRows(options.words[1]);
  } else if (name == "export" || name == "backup" || name == "import") {
    if (arguments == 0) throw UsageError(kUsageNeedsFile, name);
    if (arguments > 1) throw UsageError(kUsageOneArgument, name);
    // Export and backup also take one file but keep it in words; only import records it as the
    // script.
    if (name == "import") command.script = options.words[1];
  } else if (name == "defaults") {
    if (arguments != 0) throw UsageError(kUsageNoArguments, name);
    command.engine.kind = EngineCommand::Kind::Defaults;
  } else if (name == "list" || name == "status" || name == "system" || name == "profiles") {
    if (arguments != 0) throw UsageError(kUsageNoArguments, name);
    // The profiles command reads the accounts of an installation, so it needs --image.
    if (name == "profiles" && !options.image) throw UsageError(kUsageProfilesNeedImage);
  } else {
    throw UsageError(kUsageUnknownCommand, name);
  }
  // Only list, status, apply, defaults and profiles print JSON; plan, import and the rest refuse
  // it.
  if (options.json && name != "list" && name != "status" && name != "apply" && name != "defaults" &&
      name != "profiles") {
    throw UsageError(kUsageJsonNotHere);
  }
  // The backup is written before a change, so only apply and defaults take it, and plan apply does
  // not.
  if (options.backup_file && name != "apply" && name != "defaults") {
    throw UsageError(kUsageBackupNotHere);
  }
  // Without --part the script stays Whole; only "machine" and "user" are accepted.
  if (options.part) {
    if (name != "script") throw UsageError(kUsagePartNotHere);
    if (*options.part == "machine") {
      command.part = ScriptPart::Machine;
    } else if (*options.part == "user") {
      command.part = ScriptPart::User;
    } else {
      throw UsageError(kUsageNoSuchPart, *options.part);
    }
  }
  return command;
}

bool ChangesRegistry(const Command& command) {
  // Script, export and backup write files but never the registry.
  return !command.plan &&
         (command.name == "apply" || command.name == "defaults" || command.name == "import");
}

}  // namespace quillmark
