/*
 * Wraps getxattr and setxattr behind ExtendedAttributes, returning errno values, and copies one
 * named attribute between two files. An attribute the source lacks, or a file system that keeps
 * none, counts as nothing to copy.
 */
#include "hive/extended_attributes.h"

#include <sys/xattr.h>

#include <cerrno>
#include <cstring>

namespace quillmark {

namespace {

class SystemAttributes final : public ExtendedAttributes {
 public:
  int Get(const std::string& path, const char* name, std::vector<char>& bytes) override {
    for (;;) {
      // Asked first with no buffer, for the attribute's size.
      const ssize_t length = ::getxattr(path.c_str(), name, nullptr, 0);
      if (length < 0) return errno;
      bytes.resize(static_cast<std::size_t>(length));
      const ssize_t got = ::getxattr(path.c_str(), name, bytes.data(), bytes.size());
      if (got >= 0) {
        bytes.resize(static_cast<std::size_t>(got));
        return 0;
      }
      // ERANGE means the attribute grew between the two calls, so the size is asked again.
      if (errno != ERANGE) return errno;  // grown meanwhile: asked again
    }
  }
  int Set(const std::string& path, const char* name, const std::vector<char>& bytes) override {
    return ::setxattr(path.c_str(), name, bytes.data(), bytes.size(), 0) == 0 ? 0 : errno;
  }
};

}  // namespace

ExtendedAttributes& SystemExtendedAttributes() {
  // One instance, made on first use and shared by every caller.
  static SystemAttributes calls;
  return calls;
}

std::optional<std::string> CopyExtendedAttribute(ExtendedAttributes& calls, const std::string& from,
                                                 const std::string& to, const char* name) {
  std::vector<char> bytes;
  const int got = calls.Get(from, name, bytes);
  // No attribute to keep is no failure: nullopt, as after a successful copy.
  if (got == ENODATA || got == ENOTSUP) return std::nullopt;
  if (got != 0) return std::strerror(got);
  if (const int set = calls.Set(to, name, bytes); set != 0) return std::strerror(set);
  return std::nullopt;
}

}  // namespace quillmark
