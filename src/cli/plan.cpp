/*
 * Runs an engine command or a registry script over an OverlayRegistry laid on the store, then
 * turns the overlay's changed region into lines through RegistryDifference. A failure is kept in
 * the plan instead of escaping, and the changed region is read after it all the same, so a plan
 * lists changes even when it also names a failure.
 */
#include "cli/plan.h"

#include "core/failure_classes.h"
#include "regfile/registry_difference.h"
#include "regfile/registry_script.h"
#include "tweaks/restart_flag.h"

namespace quillmark {

Plan MakePlan(RegistryApi& store, OverlayRegistry::RootRights root_rights,
              const EngineCommand& command, HeadlessTweakList& list) {
  const RestartFlagKept flag;  // a plan changes nothing real
  OverlayRegistry overlay(store, std::move(root_rights));
  Plan plan;
  // The command's failure comes back as a value, not an exception, so the difference below is
  // still taken.
  plan.failure = RunEngineCommand(overlay, command, list);
  const OverlayRegistry::Region region = overlay.ChangedRegion();
  plan.changes = RegistryDifference(region.before, region.after);
  return plan;
}

Plan MakeImportPlan(RegistryApi& store, OverlayRegistry::RootRights root_rights,
                    std::string_view script) {
  OverlayRegistry overlay(store, std::move(root_rights));
  Plan plan;
  // A script's refusal becomes the plan's failure here, and the region is still read afterwards.
  try {
    ApplyRegistryScript(overlay, script);
  } catch (const Exception& refused) {
    plan.failure = refused.Message();
  }
  const OverlayRegistry::Region region = overlay.ChangedRegion();
  plan.changes = RegistryDifference(region.before, region.after);
  return plan;
}

}  // namespace quillmark
