/*
 * Writes JSON by hand as text. JsonText quotes and escapes each string, and the row printers share
 * one layout of index, name and caption; the status rows add their state and a read_back flag, and
 * the catalogue adds its information text.
 */
#include "cli/json_output.h"

#include <cstdio>

#include "cli/row_names.h"
#include "regfile/windows_1252.h"
#include "tweaks/tweak_catalogue.h"

namespace quillmark {

std::string JsonText(const std::string& text, bool utf8) {
  std::string quoted = "\"";
  // Text is taken as Windows-1252 and converted, unless utf8 says it is already UTF-8; bytes from
  // 0x80 up then pass through unescaped.
  for (char c : utf8 ? text : Windows1252ToUtf8(text)) {
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
      quoted += escape;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

namespace {

// The fields every row has, up to the last one's name.
void RowStart(int row, std::ostream& out) {
  const std::size_t at = static_cast<std::size_t>(row);
  // row must be a valid index into both kRowNames and kTweakRows.
  out << "    {\"index\": " << row << ", \"name\": " << JsonText(kRowNames[at])
      << ", \"caption\": " << JsonText(kTweakRows[at].caption) << ", ";
}

// The rows object, after fields of its own that come first.
void PrintRowsAfter(const std::string& first_fields, const HeadlessTweakList& list,
                    const std::optional<std::string>& failure, std::ostream& out) {
  out << "{\n" << first_fields << "  \"rows\": [\n";
  for (int row = 0; row < list.RowCount(); ++row) {
    RowStart(row, out);
    out << "\"state\": \"" << (list.Checked(row) ? "ticked" : "unticked") << "\"}"
        << (row + 1 < list.RowCount() ? ",\n" : "\n");
  }
  // read_back is false exactly when a failure is given, and error then holds that failure's text.
  out << "  ],\n  \"read_back\": " << (failure ? "false" : "true")
      << ",\n  \"error\": " << (failure ? JsonText(*failure) : "null") << "\n}\n";
}

}  // namespace

void PrintRowsJson(const HeadlessTweakList& list, const std::optional<std::string>& failure,
                   std::ostream& out) {
  PrintRowsAfter("", list, failure, out);
}

void PrintProfileRowsJson(const std::string& profile, const std::string& sid,
                          const HeadlessTweakList& list, const std::optional<std::string>& failure,
                          std::ostream& out) {
  // An empty SID prints as null.
  PrintRowsAfter("  \"profile\": " + JsonText(profile) +
                     ",\n  \"sid\": " + (sid.empty() ? "null" : JsonText(sid)) + ",\n",
                 list, failure, out);
}

void PrintCatalogueJson(std::ostream& out) {
  out << "{\n  \"rows\": [\n";
  // Walks the whole catalogue, kTweakCount rows, rather than the rows of a list.
  for (int row = 0; row < kTweakCount; ++row) {
    RowStart(row, out);
    out << "\"information\": " << JsonText(kTweakRows[static_cast<std::size_t>(row)].information)
        << "}" << (row + 1 < kTweakCount ? ",\n" : "\n");
  }
  out << "  ]\n}\n";
}

}  // namespace quillmark
