// Bad usage of quillmark-cli: what was wrong, said in one line, and the line that points to the
// usage. %s stands for the word at fault, a second %s for what goes with it.
#pragma once

#include <exception>
#include <string>

#include "core/filled_text.h"

namespace quillmark {

// Each text is the one line that says what was wrong; kUsagePointer is kept apart as the second
// line. A text with one %s takes UsageError's word, and a text with two takes word and then
// second.
inline constexpr const char* kUsageNoCommand = "no command given";
inline constexpr const char* kUsageUnknownCommand = "unknown command %s";
inline constexpr const char* kUsageUnknownOption = "unknown option %s";
inline constexpr const char* kUsageNeedsFile = "%s needs a FILE";
inline constexpr const char* kUsageNeedsDir = "%s needs a DIR";
inline constexpr const char* kUsageProfileNeedsWho =
    "%s needs WHO: a profile's name or SID, default or all";
inline constexpr const char* kUsageGivenTwice = "%s is given twice";
inline constexpr const char* kUsageUserNeedsRegistry = "--user works only with --registry FILE";
inline constexpr const char* kUsageJsonNotHere =
    "--json works only with list, status, apply, defaults and profiles";
inline constexpr const char* kUsageNoArguments = "%s takes no arguments";
inline constexpr const char* kUsageApplyNeedsRows = "apply needs ROWS";
inline constexpr const char* kUsagePlanNeedsRows = "plan needs ROWS or defaults";
inline constexpr const char* kUsageScriptArguments = "script takes ROWS and a FILE";
inline constexpr const char* kUsageBackupNotHere = "--backup works only with apply and defaults";
inline constexpr const char* kUsagePartNotHere = "--part works only with script";
inline constexpr const char* kUsagePartNeedsName = "--part needs machine or user";
inline constexpr const char* kUsageNoSuchPart = "no part %s: --part takes machine or user";
inline constexpr const char* kUsageOneArgument = "%s takes one argument";
// The row range is part of the text, not filled in.
inline constexpr const char* kUsageNoSuchRow = "no row %s: rows are 0 to 13";
inline constexpr const char* kUsageNoRowNamed = "no row named %s: list shows the names";
inline constexpr const char* kUsageEmptyRow = "an empty row in \"%s\"";
inline constexpr const char* kUsageBackwardRange = "the range %s runs backwards";
inline constexpr const char* kUsageStandsAlone = "%s stands alone: give it as the whole of ROWS";
inline constexpr const char* kUsageImageAndRegistry =
    "--image and --registry cannot be given together";
inline constexpr const char* kUsageProfileNeedsImage = "--profile works only with --image DIR";
inline constexpr const char* kUsageProfilesNeedImage = "profiles works only with --image DIR";
inline constexpr const char* kUsagePlanImportNeedsFile = "plan import needs a FILE";
inline constexpr const char* kUsageImageNotHere =
    "--image works only in the Linux build of quillmark-cli";
// Its one %s takes the list of the installation's profiles, given as word.
inline constexpr const char* kUsageNeedsProfile =
    "with --image this command needs --profile WHO, one of: %s";
// Two places: the profile asked for as word, then the list as second; "nosuch" and "default, all"
// give "no profile nosuch in this installation; give one of: default, all".
inline constexpr const char* kUsageNoSuchProfile =
    "no profile %s in this installation; give one of: %s";

inline constexpr const char* kUsagePointer = "see quillmark-cli --help";

// The message is filled once, at construction, so Message and what both return the same stored
// text for as long as the exception lives.
class UsageError : public std::exception {
 public:
  // Both words default to empty, and FilledText replaces a place with an empty word by nothing:
  // kUsageUnknownOption thrown without a word reads "unknown option ". A text without %s ignores
  // both words.
  explicit UsageError(const char* text, const std::string& word = "",
                      const std::string& second = "")
      : message_(FilledText(text, {word, second})) {}
  const std::string& Message() const noexcept { return message_; }
  // Points into message_, so it stays valid only while this object does.
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

}  // namespace quillmark
