/*
 * Runs one command against the store with a fresh headless memo and a tweak engine over the
 * caller's list: Apply ticks the rows and writes them, Defaults writes the system defaults, and
 * then every row is read back. An Exception raised at any step ends the run, and its message is
 * returned.
 */
#include "tweaks/engine_command.h"

#include "core/failure_classes.h"
#include "tweaks/text_memo.h"
#include "tweaks/tweak_catalogue.h"
#include "tweaks/tweak_engine.h"

namespace quillmark {

std::optional<std::string> RunEngineCommand(RegistryApi& store, const EngineCommand& command,
                                            HeadlessTweakList& list) {
  HeadlessTextMemo memo;
  TweakEngine engine(store, list, memo);
  engine.SetLvItems();
  try {
    switch (command.kind) {
      case EngineCommand::Kind::Apply:
        for (int row = 0; row < kTweakCount; ++row) {
          // boxes must hold at least kTweakCount characters: only 'x' ticks a row, and any other
          // character clears it.
          list.SetChecked(row, command.boxes.at(static_cast<std::size_t>(row)) == 'x');
        }
        engine.SetTweaks();
        break;
      case EngineCommand::Kind::Defaults:
        engine.WriteSystemDefaults();
        break;
      case EngineCommand::Kind::Status:
        break;
    }
    // This is reached only when Apply or Defaults finished without raising. For Status it is the
    // only step.
    engine.ProbeAll();
  } catch (const Exception& raised) {
    return raised.Message();
  }
  return std::nullopt;
}

}  // namespace quillmark
