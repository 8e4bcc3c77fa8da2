// The registry as records both a memory store and a hive read back by regfexport can be brought
// to, so that the two compare line by line; and registry scripts for hivexregedit. What
// regfexport does not show exactly (binary data of up to four bytes, shifted by one byte; numbers
// of another size than four bytes; the size of a string without its terminating zero) is compared
// by what it does show there, and by its bytes through hivex.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "stores/memory_registry.h"

namespace quillmark::testing {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::size_t kShiftedUpTo = 4;

// The bytes the hive keeps: the tests' states are ASCII, one UTF-16 unit a byte.
Bytes AsHiveKeepsIt(const MemoryRegistry::StoredValue& value);

// A value as a record line: its data as regfexport shows it.
std::string Record(const std::string& key, const std::string& name, std::uint32_t type,
                   const Bytes& hive);

// "K path" for every key below key, path its name, and a value record for each value.
void MemoryRecords(const MemoryRegistry::Key& key, const std::string& path,
                   std::vector<std::string>& out);

// The hive's records as regfexport prints them, its root's own name replaced by root.
std::vector<std::string> ExportedRecords(const std::string& exported, const std::string& root);

// Whether regfexport does not show a value of this type and these bytes exactly.
bool NotShownExactly(std::uint32_t type, const Bytes& bytes);
// Bytes in hex, a blank between them.
std::string Hex(const Bytes& bytes);

// The values regfexport does not show exactly, of a memory store's key tree (support/
// hive_values.h has those of a hive, through hivex).
void MemoryShortValues(const MemoryRegistry::Key& key, const std::string& path,
                       std::vector<std::string>& out);

// A registry script for hivexregedit of a key's tree: keys without the root's name, parents
// first, every value in hex with its type.
std::string HiveScript(const MemoryRegistry::Key& key, const std::string& path = "");

}  // namespace quillmark::testing
