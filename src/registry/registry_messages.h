// The registry object's failure messages; "%s" stands for the key path or value name.
#pragma once

#include <string_view>

namespace quillmark {

inline constexpr std::string_view kFailedToCreateKey = "Failed to create key %s";
inline constexpr std::string_view kFailedToGetData = "Failed to get data for '%s'";
inline constexpr std::string_view kInvalidDataType = "Invalid data type for '%s'";
inline constexpr std::string_view kFailedToSetData = "Failed to set data for '%s'";

}  // namespace quillmark
