/*
 * TRegistry works on a RegistryApi store through a selected root and at most one open current key.
 * Paths that start with a backslash resolve against the root. Other paths resolve against the
 * current key, or against the root when no key is open. Value reads and writes act on the current
 * key; they raise ERegistryException with a filled-in message on failure. Presence checks and
 * removals return bool instead of raising. RemoveKey uses the current key as a cursor while it
 * deletes subtrees depth-first, and it restores the caller's key afterwards.
 */
#include "registry/tregistry.h"

#include <cstring>
#include <utility>

#include "core/failure_classes.h"
#include "core/filled_text.h"
#include "registry/registry_messages.h"

namespace quillmark {

namespace {

// REG_NONE, REG_MULTI_SZ and every other unlisted type become KindUnknown.
RegValueKind KindOf(std::uint32_t type) {
  switch (type) {
    case kRegSz:
      return RegValueKind::KindString;
    case kRegExpandSz:
      return RegValueKind::KindExpandString;
    case kRegDword:
      return RegValueKind::KindInteger;
    case kRegBinary:
      return RegValueKind::KindBinary;
    default:
      return RegValueKind::KindUnknown;
  }
}

// Substitutes the text for "%s" and throws, so any code after a Raise call runs only on success.
[[noreturn]] void Raise(std::string_view format, const std::string& text) {
  throw ERegistryException(FilledText(format, {text}));
}

}  // namespace

TRegistry::TRegistry(RegistryApi& api) : api_(api) {}

TRegistry::TRegistry(RegistryApi& api, std::uint32_t access_mask)
    : api_(api), access_mask_(access_mask) {}

TRegistry::~TRegistry() { CloseCurrent(); }

// For example, "\Software\A" gives {false, "Software\A"}, "Software" gives {true, "Software"}, and
// "" gives {true, ""}.
TRegistry::Path TRegistry::SplitPath(const std::string& path) {
  if (!path.empty() && path[0] == '\\') return {false, path.substr(1)};
  return {true, path};
}

// A relative path with no current key falls back to the root, so "A" and "\A" then resolve alike.
RegKey TRegistry::BaseKey(const Path& path) const {
  return (path.relative && current_) ? current_.get() : RootHandle(root_);
}

void TRegistry::SelectRoot(RootKey root) {
  // Reselecting the same root keeps the current key. Switching roots closes it, because it was
  // opened under the old root.
  if (root == root_) return;
  root_ = root;
  CloseCurrent();
}

bool TRegistry::OpenAsCurrent(const std::string& path, bool create) {
  const Path split = SplitPath(path);
  RegKey opened = 0;
  RegStatus status;
  // An empty path with create set goes to OpenKey, so it opens a further handle to the base
  // instead of creating a key.
  if (create && !split.sub.empty()) {
    std::uint32_t disposition = 0;
    status = api_.CreateKey(BaseKey(split), split.sub.c_str(), access_mask_, &opened, &disposition);
  } else {
    status = api_.OpenKey(BaseKey(split), split.sub.c_str(), access_mask_, &opened);
  }
  // On failure the previous current key stays open and current.
  if (status != kErrorSuccess) return false;
  RegistryKeyHandle key(api_, opened);
  // The new key may have been opened relative to the old current key, so the old key is closed
  // only after the open succeeds.
  CloseCurrent();
  current_ = std::move(key);
  return true;
}

void TRegistry::CloseCurrent() {
  if (!current_) return;
  if (flush_on_close_) api_.FlushKey(current_.get());
  current_.reset();
}

// Always creates with full access, whatever access_mask_ holds, and closes the new handle at once.
// A failure raises, so true is the only value returned.
bool TRegistry::MakeKey(const std::string& path) {
  const Path split = SplitPath(path);
  RegKey made = 0;
  std::uint32_t disposition = 0;
  if (api_.CreateKey(BaseKey(split), split.sub.c_str(), kKeyAllAccess, &made, &disposition) !=
      kErrorSuccess) {
    Raise(kFailedToCreateKey, path);
  }
  RegistryKeyHandle(api_, made).reset();
  return true;
}

bool TRegistry::KeyPresent(const std::string& path) {
  const Path split = SplitPath(path);
  // Restores access_mask_ on every exit, including an exception thrown from inside OpenKey.
  struct RestoreMask {
    std::uint32_t& mask;
    std::uint32_t saved;
    ~RestoreMask() { mask = saved; }
  } restore{access_mask_, access_mask_};
  // Keeps only the caller's 32/64-bit view bits, so the presence probe looks in the same view the
  // caller would.
  access_mask_ = kKeyPresenceRights | (restore.saved & kKeyViewBits);
  RegKey opened = 0;
  const bool present =
      api_.OpenKey(BaseKey(split), split.sub.c_str(), access_mask_, &opened) == kErrorSuccess;
  if (present) RegistryKeyHandle(api_, opened).reset();
  return present;
}

// A null data pointer asks only for type and size. Any failure, not only a missing value, leaves
// present false.
TRegistry::ValueInfo TRegistry::QueryValueInfo(const std::string& name) {
  ValueInfo info;
  info.present = api_.QueryValue(current_.get(), name.c_str(), &info.type, nullptr, &info.size) ==
                 kErrorSuccess;
  return info;
}

bool TRegistry::ValuePresent(const std::string& name) { return QueryValueInfo(name).present; }

int TRegistry::ValueSize(const std::string& name) {
  const ValueInfo info = QueryValueInfo(name);
  // -1 marks an absent value; a present empty value gives 0.
  return info.present ? static_cast<int>(info.size) : -1;
}

RegValueKind TRegistry::ValueKind(const std::string& name) {
  const ValueInfo info = QueryValueInfo(name);
  return info.present ? KindOf(info.type) : RegValueKind::KindUnknown;
}

// capacity goes in as the buffer size. Any status other than success, including a value larger
// than capacity, raises.
RegValueKind TRegistry::Fetch(const std::string& name, void* buffer, std::uint32_t capacity) {
  std::uint32_t type = 0;
  std::uint32_t size = capacity;
  if (api_.QueryValue(current_.get(), name.c_str(), &type, static_cast<std::uint8_t*>(buffer),
                      &size) != kErrorSuccess) {
    Raise(kFailedToGetData, name);
  }
  return KindOf(type);
}

std::string TRegistry::ReadText(const std::string& name) {
  const int size = ValueSize(name);
  // Absent and empty values both read as an empty string, without their type being checked.
  if (size <= 0) return {};
  std::string data(static_cast<std::size_t>(size), '\0');
  const RegValueKind kind = Fetch(name, data.data(), static_cast<std::uint32_t>(size));
  if (kind != RegValueKind::KindString && kind != RegValueKind::KindExpandString) {
    Raise(kInvalidDataType, name);
  }
  // The stored size counts the terminating zero, so stored "ab\0" with size 3 comes back as "ab".
  // An embedded zero cuts the text there.
  if (auto zero = data.find('\0'); zero != std::string::npos) data.resize(zero);
  return data;
}

std::int32_t TRegistry::ReadNumber(const std::string& name) {
  // A REG_DWORD stored with fewer than four bytes leaves the rest of the number zero.
  std::uint8_t bytes[4] = {0, 0, 0, 0};
  // A value longer than four bytes does not fit, so Fetch raises.
  if (Fetch(name, bytes, sizeof bytes) != RegValueKind::KindInteger) Raise(kInvalidDataType, name);
  // The bytes are little-endian: 78 56 34 12 gives 0x12345678, and FF FF FF FF reads as -1 after
  // the signed cast.
  const std::uint32_t value =
      static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
      static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
  return static_cast<std::int32_t>(value);
}

bool TRegistry::ReadFlag(const std::string& name) { return ReadNumber(name) != 0; }

// Returns 0 for an absent value. Text and DWORD values, a negative capacity, or a value larger
// than capacity raise. REG_NONE and other unknown types count as binary.
int TRegistry::ReadBytes(const std::string& name, void* buffer, int capacity) {
  const ValueInfo info = QueryValueInfo(name);
  if (!info.present) return 0;
  const RegValueKind kind = KindOf(info.type);
  const bool binary = kind == RegValueKind::KindBinary || kind == RegValueKind::KindUnknown;
  if (!binary || capacity < 0 || info.size > static_cast<std::uint32_t>(capacity)) {
    Raise(kInvalidDataType, name);
  }
  // The second query asks for exactly the size reported by the first.
  Fetch(name, buffer, info.size);
  return static_cast<int>(info.size);
}

void TRegistry::WriteData(const std::string& name, std::uint32_t type, const std::uint8_t* data,
                          std::uint32_t size) {
  if (api_.SetValue(current_.get(), name.c_str(), type, data, size) != kErrorSuccess) {
    Raise(kFailedToSetData, name);
  }
}

void TRegistry::WriteText(const std::string& name, const std::string& text) {
  // The text's bytes and one terminating zero; c_str() provides the zero.
  WriteData(name, kRegSz, reinterpret_cast<const std::uint8_t*>(text.c_str()),
            static_cast<std::uint32_t>(text.size() + 1));
}

void TRegistry::WriteNumber(const std::string& name, std::int32_t value) {
  // Stores the bytes low first, mirroring ReadNumber, so -1 is written as FF FF FF FF.
  const auto bits = static_cast<std::uint32_t>(value);
  const std::uint8_t bytes[4] = {
      static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
      static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
  WriteData(name, kRegDword, bytes, sizeof bytes);
}

// Any failure, including an absent value, gives false rather than raising.
bool TRegistry::RemoveValue(const std::string& name) {
  return api_.DeleteValue(current_.get(), name.c_str()) == kErrorSuccess;
}

// Adds one byte for the zero. A longest name of 10 gives 11 bytes, or 21 in a double-byte code
// page.
std::vector<char> TRegistry::SubkeyNameBuffer(std::uint32_t longest_name) const {
  // In a double-byte code page a name of n characters may take 2n bytes.
  const std::size_t bytes = api_.DoubleByteCharacters() ? 2 * std::size_t{longest_name} + 1
                                                        : std::size_t{longest_name} + 1;
  return std::vector<char>(bytes);
}

// Leaves the list empty if QueryInfoKey fails. Entries whose EnumKey fails are skipped, so the
// list can be shorter than count.
void TRegistry::ListSubkeys(std::vector<std::string>& list) {
  list.clear();
  std::uint32_t count = 0;
  std::uint32_t longest = 0;
  if (api_.QueryInfoKey(current_.get(), &count, &longest) != kErrorSuccess) return;
  std::vector<char> name = SubkeyNameBuffer(longest);
  for (std::uint32_t i = 0; i < count; ++i) {
    // The length is reset on each pass, because EnumKey overwrites it with the name's length.
    auto length = static_cast<std::uint32_t>(name.size());
    if (api_.EnumKey(current_.get(), i, name.data(), &length) == kErrorSuccess) {
      list.emplace_back(name.data(), length);
    }
  }
}

// Deletes subkeys depth-first before the key itself, because a store's DeleteKey may refuse a key
// that still has subkeys. If the open fails, the delete is still attempted and its status decides
// the result.
bool TRegistry::RemoveKey(const std::string& path) {
  const Path split = SplitPath(path);
  RegKey opened = 0;
  if (api_.OpenKey(BaseKey(split), split.sub.c_str(), access_mask_, &opened) == kErrorSuccess) {
    // The key being removed is current while its subkeys go, so that their bare names resolve
    // against it; the remembered key comes back however the loop ends.
    RegistryKeyHandle temporary(api_, opened);
    // After the swap current_ is the key being removed and temporary holds the caller's key.
    std::swap(current_, temporary);
    struct Restore {
      RegistryKeyHandle& current;
      RegistryKeyHandle& remembered;
      ~Restore() { std::swap(current, remembered); }
    } restore{current_, temporary};

    std::uint32_t count = 0;
    std::uint32_t longest = 0;
    if (api_.QueryInfoKey(current_.get(), &count, &longest) == kErrorSuccess) {
      std::vector<char> name = SubkeyNameBuffer(longest);
      // From the highest index down, so the indexes still to visit stay valid.
      for (std::uint32_t i = count; i-- > 0;) {
        auto length = static_cast<std::uint32_t>(name.size());
        if (api_.EnumKey(current_.get(), i, name.data(), &length) == kErrorSuccess) {
          // The bare name is relative, so it resolves against current_. Each recursion level swaps
          // in its own key and swaps it back out.
          RemoveKey(std::string(name.data(), length));
        }
      }
    }
  }
  // Restore has already run here, so BaseKey resolves a relative path against the caller's key, as
  // that path was given.
  return api_.DeleteKey(BaseKey(split), split.sub.c_str()) == kErrorSuccess;
}

}  // namespace quillmark
