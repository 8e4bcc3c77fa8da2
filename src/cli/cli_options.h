// The command line of quillmark-cli, read and checked: the options, the command and its
// arguments. What is wrong raises UsageError saying so in one line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tweaks/deployment_script.h"
#include "tweaks/engine_command.h"

namespace quillmark {

struct Options {
  std::optional<std::string> registry_file;
  std::optional<std::string> image;    // the root of an offline installation's volume
  std::optional<std::string> profile;  // whose hives stand for the user's part of the registry
  std::optional<std::string> backup_file;
  std::optional<std::string> part;
  bool user = false;
  bool any_system = false;
  bool help = false;
  bool version = false;
  bool json = false;
  std::vector<std::string> words;  // the command and its arguments
};

// What the command is: the engine's part of it, and the rest.
struct Command {
  std::string name;  // "apply", "plan", "import", ...
  EngineCommand engine;
  ScriptPart part = ScriptPart::Whole;
  bool plan = false;                  // plan ROWS, plan defaults or plan import FILE
  std::optional<std::string> script;  // the registry script of import and plan import
};

void ParseOptions(const std::vector<std::string>& args, Options& options);
Command CheckCommand(const Options& options);

// Whether the command writes the registry when it is no plan.
bool ChangesRegistry(const Command& command);

}  // namespace quillmark
