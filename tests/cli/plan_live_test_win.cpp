// The plan over the live registry: not one call that writes reaches it, and it stays as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli/plan.h"
#include "registry/tregistry.h"
#include "registry/win32_registry.h"
#include "support/watched_store.h"
#include "tweaks/engine_command.h"
#include "tweaks/headless_tweak_list.h"

namespace quillmark::testing {
namespace {

// Opens the current user's Control Panel\Mouse key for reading only, without creating it, and
// returns its MouseHoverTime text.
std::string MouseHoverTime(RegistryApi& store) {
  TRegistry registry(store, kKeyRead);
  registry.OpenAsCurrent("\\Control Panel\\Mouse", false);
  return registry.ReadText("MouseHoverTime");
}

TEST(PlanOnTheLiveRegistry, NotOneWriteCallReachesIt) {
  // The registry is first set to a known value, "400", so the plan has a change to report and the
  // last check has a value to compare against.
  Win32Registry live;
  {
    // The scope closes this writer's key before any plan is made.
    TRegistry registry(live);
    ASSERT_TRUE(registry.OpenAsCurrent("\\Control Panel\\Mouse", true));
    registry.WriteText("MouseHoverTime", "400");
  }
  // Two Apply commands with opposite boxes and one Defaults run.
  const EngineCommand commands[] = {
      {EngineCommand::Kind::Apply, "xxxxxxxxxxxxxx"},
      {EngineCommand::Kind::Apply, ".............."},
      {EngineCommand::Kind::Defaults, ""},
  };
  std::vector<std::string> all_in_force;
  std::size_t calls = 0;
  for (const EngineCommand& command : commands) {
    // A fresh WatchedStore for each command, so Writes() and calls count only that command's plan.
    WatchedStore watched(live);
    HeadlessTweakList list;
    const Plan plan = MakePlan(watched, nullptr, command, list);
    EXPECT_EQ(watched.Writes(), std::vector<std::string>{}) << command.boxes;
    // Summed over the three plans; needing more than 300 calls shows the plans really read the
    // live registry rather than doing nothing.
    calls += watched.calls.size();
    if (command.boxes == "xxxxxxxxxxxxxx") all_in_force = plan.changes;
  }
  EXPECT_GT(calls, 300u);
  // The all-x plan reports MouseHoverTime going from "400" to "50", yet the live value below is
  // still "400".
  EXPECT_NE(std::find(all_in_force.begin(), all_in_force.end(),
                      "~ [HKEY_CURRENT_USER\\Control Panel\\Mouse] \"MouseHoverTime\"=\"50\" (was "
                      "\"400\")"),
            all_in_force.end());
  EXPECT_EQ(MouseHoverTime(live), "400");
}

}  // namespace
}  // namespace quillmark::testing
