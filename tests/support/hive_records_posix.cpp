/*
 * Turns both a memory store and regfexport's output into lines of the same shape ("K path" and "V
 * key, name, type, size, data" joined by tabs), so the two lists compare line by line. Record and
 * ExportedRecords must agree on every case: both put the placeholder "(through hivex)" where
 * NotShownExactly holds for the type, and both trim trailing blanks. MemoryShortValues then lists
 * those values' bytes in hex for a separate comparison with hive_values.h. HiveScript writes a
 * memory tree as a script that GrowHive can merge.
 */
#include "support/hive_records.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

namespace quillmark::testing {

namespace {

using Key = MemoryRegistry::Key;

// The types whose characters the memory store keeps as one byte each and the hive as two: both
// string types and the multi-string.
bool IsRecordText(std::uint32_t type) {
  return type == kRegSz || type == kRegExpandSz || type == kRegMultiSz;
}

}  // namespace

// Four chars hold a blank, two digits and the terminator; {0x0a, 0xff} gives "0a ff", and no bytes
// give an empty string.
std::string Hex(const Bytes& bytes) {
  std::string text;
  for (std::uint8_t byte : bytes) {
    char pair[4];
    std::snprintf(pair, sizeof pair, "%s%02x", text.empty() ? "" : " ", byte);
    text += pair;
  }
  return text;
}

namespace {

// Unlike IsRecordText, leaves out the multi-string, whose data Record shows in hex rather than as
// text.
bool IsRecordString(std::uint32_t type) { return type == kRegSz || type == kRegExpandSz; }

}  // namespace

bool NotShownExactly(std::uint32_t type, const Bytes& bytes) {
  if (IsRecordString(type)) {
    // A string is shown exactly only if it ends in a zero UTF-16 unit: 61 00 00 00 does, 61 00
    // does not.
    return bytes.size() < 2 || bytes[bytes.size() - 1] != 0 || bytes[bytes.size() - 2] != 0;
  }
  if (type == kRegDword) return bytes.size() != 4;
  // Every other type, binary and multi-string among them, is not shown exactly at four bytes or
  // fewer: 3 bytes gives true, 5 gives false.
  return bytes.size() <= kShiftedUpTo;
}

// The bytes the hive keeps: the tests' states are ASCII, one UTF-16 unit a byte.
Bytes AsHiveKeepsIt(const MemoryRegistry::StoredValue& value) {
  if (!IsRecordText(value.type)) return value.data;
  Bytes wide;
  for (std::uint8_t byte : value.data) {
    // A byte of 0x80 or more fails the test, but it is still widened and pushed.
    EXPECT_LT(byte, 0x80);
    wide.push_back(byte);
    wide.push_back(0);
  }
  return wide;
}

// A value as a record line: its data as regfexport shows it.
std::string Record(const std::string& key, const std::string& name, std::uint32_t type,
                   const Bytes& hive) {
  std::string data;
  if (IsRecordString(type)) {
    // Takes the low byte of each unit and stops at the first zero unit or an odd last byte: 61 00
    // 62 00 00 00 gives "ab".
    for (std::size_t i = 0; i + 1 < hive.size() && (hive[i] || hive[i + 1]); i += 2) {
      data += static_cast<char>(hive[i]);
    }
  } else if (NotShownExactly(type, hive)) {
    data = "(through hivex)";
  } else if (type == kRegDword) {
    // Widening the top byte to std::uint32_t keeps a byte of 0x80 or more from shifting into an
    // int's sign bit; 01 00 00 00 gives "1".
    data = std::to_string(hive[0] | hive[1] << 8 | hive[2] << 16 | std::uint32_t{hive[3]} << 24);
  } else {
    data = Hex(hive);
  }
  while (!data.empty() && data.back() == ' ') data.pop_back();
  // A string's size shows through hivex, where it may differ.
  return "V " + key + "\t" + name + "\t" + std::to_string(type) + "\t" +
         (IsRecordString(type) ? "-" : std::to_string(hive.size())) + "\t" + data;
}

void MemoryRecords(const Key& key, const std::string& path, std::vector<std::string>& out) {
  // Each key's line comes before its values and those before its subkeys, depth first, in the
  // order the store's containers hold them.
  out.push_back("K " + path);
  for (const auto& [name, value] : key.values) {
    out.push_back(Record(path, name, value.type, AsHiveKeepsIt(value)));
  }
  for (const auto& sub : key.subkeys) MemoryRecords(*sub, path + "\\" + sub->name, out);
}

// The hive's records as regfexport prints them, its root's own name left out.
std::vector<std::string> ExportedRecords(const std::string& exported, const std::string& root) {
  std::vector<std::string> out;
  std::istringstream lines(exported);
  std::string line;
  std::string key;
  while (std::getline(lines, line)) {
    // A key line sets the key the following value lines belong to; the path's first part is
    // replaced by root, so R\A\B with root M gives M\A\B, and R alone gives M.
    if (line.rfind("Key path: ", 0) == 0) {
      const std::string path = line.substr(10);
      const std::size_t slash = path.find('\\');
      key = root + (slash == std::string::npos ? "" : path.substr(slash));
      out.push_back("K " + key);
    } else if (line.rfind("Value: ", 0) == 0) {
      // The name is whatever follows the first blank after column 7; "(default)" stands for the
      // unnamed value, kept empty as in the memory store.
      std::string name = line.substr(line.find(' ', 7) + 1);
      if (name == "(default)") name.clear();
      std::string type_line;
      std::string size_line;
      std::string data_line;
      // Each value line is followed by its type, size and data lines, read here in that order.
      std::getline(lines, type_line);
      std::getline(lines, size_line);
      std::getline(lines, data_line);
      std::uint32_t type = 0;
      static const std::map<std::string, std::uint32_t> kTypes = {{"REG_NONE", 0},
                                                                  {"REG_SZ", 1},
                                                                  {"REG_EXPAND_SZ", 2},
                                                                  {"REG_BINARY", 3},
                                                                  {"REG_DWORD_LITTLE_ENDIAN", 4},
                                                                  {"REG_MULTI_SZ", 7}};
      // A type name in parentheses is looked up, and a name outside the map throws
      // std::out_of_range; without parentheses the number after "0x" is read as hex.
      if (const std::size_t open = type_line.rfind('('); open != std::string::npos) {
        type = kTypes.at(type_line.substr(open + 1, type_line.size() - open - 2));
      } else {
        type = static_cast<std::uint32_t>(
            std::stoul(type_line.substr(type_line.find("0x")), nullptr, 16));
      }
      const std::size_t size = std::stoul(size_line.substr(11));
      Bytes bytes;
      std::string data;
      // A number of other than four bytes gets the placeholder, as Record gives it through
      // NotShownExactly.
      if (type == kRegDword && size != 4) {
        data = "(through hivex)";
      } else if (data_line.size() > 5 || IsRecordString(type) || type == kRegDword) {
        data = data_line.size() > 6 ? data_line.substr(6) : "";
        while (!data.empty() && data.back() == ' ') data.pop_back();
      } else {
        // Otherwise the bytes come in the dump lines below, up to a blank line: 16 a line, two hex
        // digits every three columns from column 10, one column more after the eighth, and no more
        // than size bytes in all.
        for (std::string dump; std::getline(lines, dump) && !dump.empty();) {
          for (std::size_t i = 0; i < 16 && bytes.size() < size; ++i) {
            bytes.push_back(static_cast<std::uint8_t>(
                std::stoul(dump.substr(10 + i * 3 + (i >= 8 ? 1 : 0), 2), nullptr, 16)));
          }
        }
        // Four bytes or fewer becomes the placeholder, matching NotShownExactly for these types.
        data = size <= kShiftedUpTo ? "(through hivex)" : Hex(bytes);
      }
      out.push_back("V " + key + "\t" + name + "\t" + std::to_string(type) + "\t" +
                    (IsRecordString(type) ? "-" : std::to_string(size)) + "\t" + data);
    }
  }
  return out;
}

// Lines of the same shape as ShortValues in hive_values.h (path, name, hex bytes), so the two
// lists compare directly.
void MemoryShortValues(const Key& key, const std::string& path, std::vector<std::string>& out) {
  for (const auto& [name, value] : key.values) {
    const Bytes hive = AsHiveKeepsIt(value);
    if (NotShownExactly(value.type, hive)) out.push_back(path + "\t" + name + "\t" + Hex(hive));
  }
  for (const auto& sub : key.subkeys) MemoryShortValues(*sub, path + "\\" + sub->name, out);
}

// A registry script for hivexregedit of a root's tree: keys without the root's name, parents
// first, every value in hex with its type.
std::string HiveScript(const Key& key, const std::string& path) {
  std::string script;
  // The root gets a header, written [\], only when it has values; every other key gets one even
  // when it is empty, so that it is still created.
  if (!path.empty() || !key.values.empty()) script += "[" + (path.empty() ? "\\" : path) + "]\n";
  for (const auto& [name, value] : key.values) {
    std::string escaped;
    // A quote or backslash in a name is escaped with a backslash.
    for (char c : name)
      escaped += (c == '"' || c == '\\') ? std::string("\\") + c : std::string(1, c);
    char type[16];
    // Type in lowercase hex, so a dword becomes hex(4), and every type, known or not, takes the
    // same form.
    std::snprintf(type, sizeof type, "%x", value.type);
    std::string hex;
    // Bytes as the hive keeps them, strings widened, with commas between: a stored byte 61 gives
    // 61,00.
    for (std::uint8_t byte : AsHiveKeepsIt(value)) {
      char pair[4];
      std::snprintf(pair, sizeof pair, "%s%02x", hex.empty() ? "" : ",", byte);
      hex += pair;
    }
    script += (name.empty() ? "@" : "\"" + escaped + "\"") + "=hex(" + type + "):" + hex + "\n";
  }
  script += "\n";
  // Recursing after the key's own lines keeps parents before children; every path starts with a
  // backslash, as the scripts given to MakeHive do.
  for (const auto& sub : key.subkeys) script += HiveScript(*sub, path + "\\" + sub->name);
  return script;
}

}  // namespace quillmark::testing
