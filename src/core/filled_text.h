// Message texts with "%s" places, filled in turn.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace quillmark {

// Each "%s" of text takes the next word whole: a long word is not cut, and a "%s" or "%n" inside
// a word is no format. Places left over stay as they are.
inline std::string FilledText(std::string_view text,
                              std::initializer_list<std::string_view> words) {
  std::string filled(text);
  std::size_t at = 0;
  for (const std::string_view word : words) {
    at = filled.find("%s", at);
    if (at == std::string::npos) break;
    filled.replace(at, 2, word);
    at += word.size();
  }
  return filled;
}

}  // namespace quillmark
