/*
 * Builds "PATH: " plus the text with its %s filled by detail, and throws it as Exception.
 */
#include "fileio/file_failure.h"

#include "core/failure_classes.h"
#include "core/filled_text.h"

namespace quillmark {

void FailOnFile(const std::string& path, const char* text, const std::string& detail) {
  throw Exception(path + ": " + FilledText(text, {detail}));
}

}  // namespace quillmark
