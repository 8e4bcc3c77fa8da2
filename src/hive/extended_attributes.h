// The extended attributes of files, through calls a test can stand in for: ntfs-3g shows a
// file's NTFS security descriptor as one, which a replaced hive must keep.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quillmark {

class ExtendedAttributes {
 public:
  virtual ~ExtendedAttributes() = default;
  // The attribute's bytes into bytes: 0, ENODATA when the file has no such attribute,
  // ENOTSUP when its file system keeps none, or another errno.
  virtual int Get(const std::string& path, const char* name, std::vector<char>& bytes) = 0;
  // 0, or errno.
  virtual int Set(const std::string& path, const char* name, const std::vector<char>& bytes) = 0;
};

// The system's calls (getxattr and setxattr).
ExtendedAttributes& SystemExtendedAttributes();

// Gives to the file at to the attribute the file at from has, where it has one: nothing, or
// the system's reason why it could not.
std::optional<std::string> CopyExtendedAttribute(ExtendedAttributes& calls, const std::string& from,
                                                 const std::string& to, const char* name);

}  // namespace quillmark
