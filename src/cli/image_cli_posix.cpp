#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_output.h"
#include "cli/cli_texts.h"
#include "cli/file_export.h"
#include "cli/image_cli.h"
#include "cli/installation_system.h"
#include "cli/json_output.h"
#include "cli/plan.h"
#include "cli/snapshot_file.h"
#include "cli/system_report.h"
#include "cli/usage_errors.h"
#include "core/ascii_case.h"
#include "core/failure_classes.h"
#include "image/windows_installation.h"
#include "regfile/registry_script.h"
#include "regfile/windows_1252.h"
#include "tweaks/backup_script.h"
#include "tweaks/engine_command.h"
#include "tweaks/restart_flag.h"

namespace quillmark {

namespace {

using Use = HiveRegistry::Use;

// What --profile takes for the profile: its name, or its SID when another has the same name.
std::string Who(const std::vector<Profile>& profiles, const Profile& profile) {
  if (profile.is_default) return profile.name;
  for (const Profile& other : profiles) {
    if (&other != &profile && EqualsNoCase(other.name, profile.name)) return profile.sid;
  }
  return Windows1252ToUtf8(profile.name);
}

std::string Choices(const std::vector<Profile>& profiles) {
  std::string choices;
  for (const Profile& profile : profiles) {
    choices +=
        (choices.empty() ? "" : ", ") + (profile.is_default ? "default" : ProfileCalled(profile));
  }
  return choices + " or all";
}

// The profiles --profile names, in the order the command works on them; raises UsageError.
std::vector<const Profile*> Chosen(const std::vector<Profile>& profiles,
                                   const std::optional<std::string>& who) {
  if (!who) throw UsageError(kUsageNeedsProfile, Choices(profiles));
  std::vector<const Profile*> chosen;
  for (const Profile& profile : profiles) {
    const bool named = profile.is_default ? EqualsNoCase(*who, "default")
                                          : EqualsNoCase(*who, profile.sid) ||
                                                EqualsNoCase(*who, Windows1252ToUtf8(profile.name));
    if (named || EqualsNoCase(*who, "all")) chosen.push_back(&profile);
  }
  // A name two profiles have names neither: the SID tells them apart.
  if (chosen.empty() || (chosen.size() > 1 && !EqualsNoCase(*who, "all"))) {
    throw UsageError(kUsageNoSuchProfile, *who, Choices(profiles));
  }
  return chosen;
}

int PrintProfiles(const Options& options, const std::vector<Profile>& profiles, std::ostream& out) {
  const auto present = [](const std::optional<std::string>& file) { return file ? "yes" : "no"; };
  if (options.json) {
    out << "{\n  \"profiles\": [\n";
    for (std::size_t i = 0; i < profiles.size(); ++i) {
      const Profile& p = profiles[i];
      out << "    {\"name\": " << JsonText(p.name)
          << ", \"sid\": " << (p.is_default ? "null" : JsonText(p.sid))
          << ", \"profile_path\": " << JsonText(p.windows_path)
          << ", \"folder\": " << (p.folder ? JsonText(*p.folder, true) : "null")
          << ", \"ntuser_dat\": " << (p.ntuser ? "true" : "false")
          << ", \"usrclass_dat\": " << (p.usrclass ? "true" : "false") << "}"
          << (i + 1 < profiles.size() ? ",\n" : "\n");
    }
    out << "  ]\n}\n";
    return 0;
  }
  for (const Profile& p : profiles) {
    out << Windows1252ToUtf8(p.name) << '\t' << (p.is_default ? "-" : p.sid) << '\t'
        << (p.folder ? *p.folder : std::string(kCliNotOnVolume) + Windows1252ToUtf8(p.windows_path))
        << '\t' << "NTUSER.DAT: " << present(p.ntuser) << '\t'
        << "UsrClass.dat: " << present(p.usrclass) << '\n';
  }
  return 0;
}

// What the installation is, as its registry says, and what the system check would see there.
int PrintInstallationSystem(WindowsInstallation& image, std::ostream& out, std::ostream& err) {
  try {
    InstallationSystem system(image.Machine());
    const InstallationSystem::Description& described = system.Described();
    out << "ProductName: " << Windows1252ToUtf8(described.product_name) << '\n'
        << "CurrentVersion: " << described.current_version << '\n'
        << "CurrentBuildNumber: " << described.build_number << '\n'
        << "EditionID: " << described.edition_id << '\n'
        << "PROCESSOR_ARCHITECTURE: " << described.architecture << '\n';
    PrintIdentification(system, out);
  } catch (const Exception& failure) {
    return Fail(err, failure.Message());
  }
  return 0;
}

// With several profiles each has a backup of its own: FILE with "-NAME" before its extension.
std::string BackupFileOf(const std::string& file, const std::string& who, bool several) {
  if (!several) return file;
  const std::size_t slash = file.rfind('/');
  const std::size_t dot = file.rfind('.');
  const bool extension =
      dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  return extension ? file.substr(0, dot) + "-" + who + file.substr(dot) : file + "-" + who;
}

// What one profile's part of the command did.
struct Section {
  const Profile* profile = nullptr;
  const Profile* same_as = nullptr;  // a profile before it of the same folder, which did it
  bool run = false;
  std::vector<std::string> changes;  // of a plan
  HeadlessTweakList list;
  std::optional<std::string> failure;
};

// The command's own work over one profile's registry. A plan also does the command in memory,
// never written: the next profile's plan starts from the state this one leaves, and what writing
// that state would refuse is known.
void RunSection(const Command& command, const std::string& script, RegistryApi& store,
                Section& section) {
  section.run = true;
  if (command.plan) {
    const RestartFlagKept flag;
    const Plan plan = command.script ? MakeImportPlan(store, nullptr, script)
                                     : MakePlan(store, nullptr, command.engine, section.list);
    section.changes = plan.changes;
    section.failure = plan.failure;
    if (!section.failure) {
      if (command.script) {
        ApplyRegistryScript(store, script);
      } else {
        HeadlessTweakList scratch;
        RunEngineCommand(store, command.engine, scratch);
      }
    }
  } else if (command.script) {
    try {
      ApplyRegistryScript(store, script);
    } catch (const Exception& refused) {
      section.failure = refused.Message();
    }
  } else {
    section.failure = RunEngineCommand(store, command.engine, section.list);
  }
}

// How the changes are undone: the import of each backup, with its profile.
std::string WayBack(const std::string& dir, const std::vector<Profile>& profiles,
                    const std::vector<const Profile*>& chosen,
                    const std::vector<std::string>& backups) {
  if (backups.empty()) return kCliNoWayBack;
  std::string way_back = kCliWayBack;
  for (std::size_t i = 0; i < backups.size(); ++i) {
    way_back += (i > 0 ? "; " : "") + std::string(kCliImageOption) + dir + kCliProfileOption +
                Who(profiles, *chosen[i]) + " import " + backups[i];
  }
  return way_back;
}

// Prints each profile's part: a plan's changes, the rows (or the failure of an import), under
// a heading of its own when there are several; a failure to write comes with the only one, or
// once at the end. The exit status.
int PrintSections(const Options& options, const Command& command,
                  const std::vector<Profile>& profiles, const std::vector<Section>& sections,
                  bool several, const std::optional<std::string>& unwritten, std::ostream& out,
                  std::ostream& err) {
  int code = 0;
  const auto fail = [&](const std::string& message) { code = Fail(err, message); };
  if (several && options.json) out << "[\n";
  for (std::size_t i = 0; i < sections.size(); ++i) {
    const Section& section = sections[i];
    const Profile& profile = *section.profile;
    const std::string prefix =
        several ? std::string(kCliProfileHeading) + ProfileCalled(profile) + ": " : std::string();
    if (section.same_as != nullptr) {
      // Its rows are those of the profile before it.
      if (!options.json) {
        out << kCliProfileHeading << ProfileCalled(profile) << ":\n"
            << kCliSameHives << ProfileCalled(*section.same_as) << '\n';
      }
      continue;
    }
    if (several && options.json && i > 0) out << ",\n";
    if (several && !options.json) out << kCliProfileHeading << ProfileCalled(profile) << ":\n";
    if (!section.run) {
      code = 1;
      if (options.json) {
        PrintProfileRowsJson(profile.name, profile.sid, HeadlessTweakList(), kCliNotRun, out);
      } else {
        out << kCliNotRun << '\n';
      }
      continue;
    }
    if (command.script) {
      // An import prints only its planned changes, or its failure.
      if (section.failure) {
        fail(prefix + *command.script + ": " + *section.failure + kCliNothingImported);
      } else {
        for (const std::string& line : section.changes) out << line << '\n';
      }
      continue;
    }
    for (const std::string& line : section.changes) out << line << '\n';
    std::optional<std::string> failure = section.failure;
    // One profile's output is that of the same command on a snapshot: the failure to write
    // joins the command's own.
    if (!several && unwritten) failure = failure ? *failure + "; " + *unwritten : *unwritten;
    if (failure) fail(prefix + *failure);
    if (options.json && several) {
      PrintProfileRowsJson(profile.name, profile.sid, section.list, failure ? failure : unwritten,
                           out);
    } else if (options.json) {
      PrintRowsJson(section.list, failure, out);
    } else {
      PrintRowsOrUnread(section.list, !failure && !unwritten,
                        RegistryOptions(options, Who(profiles, profile)), out);
    }
  }
  if (several && options.json) out << "]\n";
  if ((several || command.script) && unwritten) fail(*unwritten);
  return code;
}

}  // namespace

int RunImageCommand(const Options& options, const Command& command, std::ostream& out,
                    std::ostream& err) {
  const std::string& dir = *options.image;
  // A plan opens the installation as the command would, so that it is refused alike.
  const bool writes = ChangesRegistry(command) || command.plan;
  std::unique_ptr<WindowsInstallation> image;
  try {
    image = std::make_unique<WindowsInstallation>(dir, writes ? Use::Change : Use::Read);
  } catch (const Exception& failure) {
    return FailWithoutRows(options, failure.Message(), out, err);
  }
  const auto warn = [&] {
    for (const std::string& warning : image->Warnings()) {
      err << kCliWarningPrefix << warning << '\n';
    }
  };
  const std::vector<Profile>& profiles = image->Profiles();
  if (command.name == "profiles" || command.name == "system") {
    warn();
    return command.name == "profiles" ? PrintProfiles(options, profiles, out)
                                      : PrintInstallationSystem(*image, out, err);
  }

  std::vector<const Profile*> chosen;
  try {
    chosen = Chosen(profiles, options.profile);
  } catch (const UsageError& error) {
    return Usage(err, error);
  }
  const bool several = EqualsNoCase(*options.profile, "all");
  // Every hive the command may touch is held before anything runs.
  std::vector<RegistryApi*> stores;
  try {
    for (const Profile* profile : chosen) stores.push_back(&image->RegistryOf(*profile));
  } catch (const Exception& failure) {
    return FailWithoutRows(options, failure.Message(), out, err);
  }
  warn();
  std::string script;
  if (command.script) {
    try {
      script = ReadRegistryScript(*command.script);
    } catch (const Exception& failure) {
      return Fail(err, failure.Message());
    }
  }

  // The backups come first: when one cannot be written, nothing changes.
  std::vector<std::string> backups;
  if (command.name == "backup" || options.backup_file) {
    const std::string& file = command.name == "backup" ? options.words[1] : *options.backup_file;
    const std::string taken = BackupTime(std::chrono::system_clock::now());
    for (std::size_t i = 0; i < chosen.size(); ++i) {
      const std::string name = BackupFileOf(file, Who(profiles, *chosen[i]), several);
      if (image->Holds(name)) return Fail(err, name + ": " + kCliBackupOverHive);
      try {
        WriteTextFileReplacing(name, BackupScript(*stores[i], taken));
      } catch (const Exception& failure) {
        return FailWithFile(err, name, failure);
      }
      backups.push_back(name);
      if (several && command.name == "backup")
        out << ProfileCalled(*chosen[i]) << ": " << name << '\n';
    }
    if (command.name == "backup") return 0;
  }

  std::vector<Section> sections(chosen.size());
  bool stopped = false;
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    sections[i].profile = chosen[i];
    for (std::size_t j = 0; j < i; ++j) {
      if (stores[j] == stores[i] && sections[i].same_as == nullptr) sections[i].same_as = chosen[j];
    }
    if (stopped || sections[i].same_as != nullptr) continue;
    RunSection(command, script, *stores[i], sections[i]);
    stopped = sections[i].failure.has_value();
  }

  // Then every changed hive is written, or none. An import is whole or nothing; the engine's
  // commands keep what they wrote before a failure, as on every other registry.
  std::optional<std::string> unwritten;
  if (ChangesRegistry(command) && !(command.script && stopped)) {
    try {
      image->Commit(WayBack(dir, profiles, chosen, backups));
    } catch (const Exception& failure) {
      unwritten = failure.Message();
    }
  } else if (command.plan && !stopped) {
    unwritten = image->Refusal();  // where the command's writing would be refused
  }
  return PrintSections(options, command, profiles, sections, several, unwritten, out, err);
}

}  // namespace quillmark
