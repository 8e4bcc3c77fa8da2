// What quillmark-cli says about an offline Windows installation and its hives.
#pragma once

namespace quillmark {

// After a rename that failed part way, before the names of the hives replaced already.
inline constexpr const char* kHivesPartlyReplaced =
    "these hives were replaced already and hold the command's changes: ";

}  // namespace quillmark
