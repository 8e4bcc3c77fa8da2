#include "cli/cli.h"

#include <chrono>
#include <memory>
#include <optional>

#include "cli/cli_options.h"
#include "cli/cli_output.h"
#include "cli/cli_texts.h"
#include "cli/file_export.h"
#include "cli/image_cli.h"
#include "cli/json_output.h"
#include "cli/live_registry.h"
#include "cli/live_system.h"
#include "cli/plan.h"
#include "cli/row_names.h"
#include "cli/snapshot_file.h"
#include "cli/system_report.h"
#include "cli/usage_errors.h"
#include "core/failure_classes.h"
#include "regfile/registry_script.h"
#include "sysinfo/simulated_windows7.h"
#include "sysinfo/system_gate.h"
#include "tweaks/backup_script.h"
#include "tweaks/deployment_script.h"
#include "tweaks/engine_command.h"
#include "tweaks/headless_tweak_list.h"
#include "tweaks/restore_file.h"
#include "tweaks/tweak_catalogue.h"

namespace quillmark {

namespace {

// Identifies the live system; false with the reason when the gate refuses it or it cannot be
// identified.
bool LiveSystemPasses(std::string& refusal) {
  std::unique_ptr<SystemQueries> system = OpenLiveSystem(refusal);
  if (!system) return false;
  IdentificationResults results;
  try {
    if (SystemGatePasses(IdentifiedSystem(*system, results))) return true;
  } catch (const Exception& failure) {
    refusal = failure.Message();
    return false;
  }
  refusal = kGateMessage;
  return false;
}

// What the gate sees: of the live system, or of a simulated 32-bit Windows 7 over the snapshot.
int PrintSystem(const Options& options, std::ostream& out, std::ostream& err) {
  std::unique_ptr<MemoryRegistry> snapshot;
  std::unique_ptr<SystemQueries> system;
  try {
    if (options.registry_file) {
      snapshot = std::make_unique<MemoryRegistry>(ReadSnapshotFile(*options.registry_file));
      system = std::make_unique<SimulatedWindows7>(*snapshot);
    } else {
      std::string why_not;
      system = OpenLiveSystem(why_not);
      if (!system) return Fail(err, why_not);
    }
    PrintIdentification(*system, out);
  } catch (const Exception& failure) {
    return Fail(err, failure.Message());
  }
  return 0;
}

// The import of a registry script. Into a snapshot it is whole or nothing, since the file is
// written at the end; into the live registry each line takes effect as it comes, as the
// registry editor's import does.
int Import(const Command& command, const std::string& script, RegistryApi& store,
           SnapshotFile* snapshot, std::ostream& err) {
  try {
    ApplyRegistryScript(store, script);
  } catch (const Exception& refused) {
    return Fail(err, *command.script + ": " + refused.Message() +
                         (snapshot ? kCliNothingImported : kCliImportStoppedThere));
  }
  if (snapshot) {
    try {
      snapshot->WriteBackIfChanged();
    } catch (const Exception& raised) {
      return Fail(err, raised.Message());
    }
  }
  return 0;
}

// What plan import prints: the net changes, and the failure where the import would stop, when
// nothing would be imported then the changes of the lines before it are not shown.
int PlanImport(const Command& command, const std::string& script, RegistryApi& store,
               OverlayRegistry::RootRights rights, bool whole_or_nothing, std::ostream& out,
               std::ostream& err) {
  const Plan plan = MakeImportPlan(store, std::move(rights), script);
  if (plan.failure && whole_or_nothing) {
    return Fail(err, *command.script + ": " + *plan.failure + kCliNothingImported);
  }
  for (const std::string& line : plan.changes) out << line << '\n';
  if (plan.failure) {
    return Fail(err, *command.script + ": " + *plan.failure + kCliImportStoppedThere);
  }
  return 0;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Options options;
  Command command;
  try {
    ParseOptions(args, options);
    if (options.help) {
      out << kCliUsage;
      return 0;
    }
    if (options.version) {
      out << kCliVersion << '\n';
      return 0;
    }
    command = CheckCommand(options);
  } catch (const UsageError& error) {
    return Usage(err, error);
  }
  const std::string& name = command.name;

  if (name == "list") {
    if (options.json) {
      PrintCatalogueJson(out);
      return 0;
    }
    for (const TweakRow& row : kTweakRows) {
      out << RowOf(row.tweak) << '\t' << row.caption << '\t' << row.information << '\t'
          << kRowNames[static_cast<std::size_t>(RowOf(row.tweak))] << '\n';
    }
    return 0;
  }
  if (name == "export") {
    try {
      ExportRestoreFileReplacing(options.words[1]);
    } catch (const Exception& failure) {
      return FailWithFile(err, options.words[1], failure);
    }
    return 0;
  }
  if (name == "script") {
    // Reads no registry: the engine runs over one of its own.
    try {
      WriteTextFileReplacing(options.words[2],
                             DeploymentScript(command.engine.boxes, command.part));
    } catch (const Exception& failure) {
      return FailWithFile(err, options.words[2], failure);
    }
    return 0;
  }

  if (options.image) return RunImageCommand(options, command, out, err);
  if (name == "system") return PrintSystem(options, out, err);

  std::unique_ptr<RegistryApi> live;
  std::optional<MemoryRegistry> read_only;  // a backup only reads a snapshot, never holds it
  std::optional<SnapshotFile> snapshot;     // held until the command ends
  if (options.registry_file) {
    try {
      if (name == "backup") {
        read_only.emplace(ReadSnapshotFile(*options.registry_file));
      } else {
        // A plan holds and checks the file as the real command would, and never writes it.
        snapshot.emplace(SnapshotFile::OpenForChange(*options.registry_file));
        if (options.user) snapshot->Registry().SetRights(MemoryRegistry::Rights::StandardUser);
      }
    } catch (const Exception& failure) {
      return FailWithoutRows(options, failure.Message(), out, err);
    }
  } else {
    std::string why_not;
    live = OpenLiveRegistry(why_not);
    if (!live) return FailWithoutRows(options, why_not, out, err);
    if (!options.any_system) {
      // The live registry is changed only on the systems the program itself runs on.
      std::string refusal;
      if (!LiveSystemPasses(refusal)) return FailWithoutRows(options, refusal, out, err);
    }
  }
  RegistryApi& store = read_only ? *read_only : snapshot ? snapshot->Registry() : *live;
  OverlayRegistry::RootRights rights;
  if (snapshot) {
    const MemoryRegistry& registry = snapshot->Registry();
    rights = [&registry](RootKey root, std::uint32_t access) {
      return registry.Grants(root, access);
    };
  }

  if (command.script) {
    std::string script;
    try {
      script = ReadRegistryScript(*command.script);
    } catch (const Exception& failure) {
      return Fail(err, failure.Message());
    }
    if (command.plan) {
      return PlanImport(command, script, store, rights, snapshot.has_value(), out, err);
    }
    return Import(command, script, store, snapshot ? &*snapshot : nullptr, err);
  }

  // The backup reads only; before apply or defaults it comes first, and nothing changes when it
  // cannot be written.
  if (name == "backup" || options.backup_file) {
    const std::string& file = name == "backup" ? options.words[1] : *options.backup_file;
    try {
      WriteTextFileReplacing(file,
                             BackupScript(store, BackupTime(std::chrono::system_clock::now())));
    } catch (const Exception& failure) {
      return FailWithFile(err, file, failure);
    }
    if (name == "backup") return 0;
  }

  HeadlessTweakList list;
  if (command.plan) {
    const Plan plan = MakePlan(store, rights, command.engine, list);
    for (const std::string& line : plan.changes) out << line << '\n';
    return Finish(options, list, plan.failure, out, err);
  }

  std::optional<std::string> failure = RunEngineCommand(store, command.engine, list);
  // The registry keeps what was written before a failure, so the file does too; when it cannot,
  // that is said as well.
  if (snapshot) {
    try {
      snapshot->WriteBackIfChanged();
    } catch (const Exception& raised) {
      failure = failure ? *failure + "; " + raised.Message() : raised.Message();
    }
  }
  return Finish(options, list, failure, out, err);
}

}  // namespace quillmark
