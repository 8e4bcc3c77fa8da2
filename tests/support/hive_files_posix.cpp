/*
 * Runs the hive tools as shell commands and builds test hives with them. MakeHive copies the
 * fixture hive from the folder named by QUILLMARK_FIXTURES and gives any script to GrowHive, which
 * writes a .reg file beside the hive and merges it through RunTool; ExportHive reads a hive back
 * the same way. Patch and FixChecksum edit bytes on disk, and FixChecksum sums what is on disk, so
 * it must follow the last Patch within the first 508 bytes.
 */
#include "support/hive_files.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "support/files.h"

namespace quillmark::testing {

namespace {

// Only the three tools run here have a package; any other name gets "?" in the failure message.
const char* PackageOf(const std::string& tool) {
  if (tool == "hivexregedit") return "libwin-hivex-perl";
  if (tool == "hivexsh") return "libhivex-bin";
  if (tool == "regfexport") return "libregf-utils";
  return "?";
}

}  // namespace

ToolRun RunTool(const std::string& tool, const std::string& arguments) {
  ToolRun run;
  // command -v exits nonzero when the shell finds no such program; the test is marked failed and
  // status stays -1.
  if (std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) != 0) {
    ADD_FAILURE() << tool << " is missing: install the Debian package " << PackageOf(tool)
                  << " (scripts/setup does)";
    return run;
  }
  // Arguments reach the shell as given, so callers wrap paths in single quotes; 2>&1 sends stderr
  // into the same pipe as stdout.
  FILE* pipe = ::popen((tool + " " + arguments + " 2>&1").c_str(), "r");
  if (pipe == nullptr) {
    ADD_FAILURE() << "cannot run " << tool;
    return run;
  }
  char block[4096];
  // Reads until fread returns 0 at the end of the pipe, so output of any length is kept.
  for (std::size_t got; (got = std::fread(block, 1, sizeof block, pipe)) > 0;) {
    run.output.append(block, got);
  }
  const int status = ::pclose(pipe);
  // A tool ended by a signal has no exit status and reports -1, as a missing tool does.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

void GrowHive(const std::filesystem::path& path, const std::string& script) {
  const std::filesystem::path file = path.string() + ".grow.reg";
  {
    std::ofstream out(file, std::ios::binary);
    // hivexregedit needs this header line and a blank line before the first key of the script.
    out << "Windows Registry Editor Version 5.00\n\n" << script;
  }
  const ToolRun run =
      RunTool("hivexregedit", "--merge '" + path.string() + "' '" + file.string() + "'");
  // Removed before the assertion, so a failed merge leaves no script behind in the test folder.
  std::filesystem::remove(file);
  // A fatal assertion in a void helper returns from GrowHive only; the calling test goes on unless
  // it checks HasFatalFailure.
  ASSERT_EQ(run.status, 0) << run.output << script;
}

void MakeHive(const std::filesystem::path& path, const std::string& script) {
  // Given by the test's environment, so that the compiled tests name no folder of this tree.
  const char* fixtures = std::getenv("QUILLMARK_FIXTURES");
  ASSERT_NE(fixtures, nullptr) << "QUILLMARK_FIXTURES does not name the tests' fixtures folder";
  std::filesystem::copy_file(std::filesystem::path(fixtures) / "minimal.hive", path,
                             std::filesystem::copy_options::overwrite_existing);
  // Sets the mode outright, so the copy is writable by its owner whatever mode the fixture has.
  std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                         std::filesystem::perms::owner_write |
                                         std::filesystem::perms::group_read);
  if (!script.empty()) GrowHive(path, script);
}

std::string ExportHive(const std::filesystem::path& path) {
  const ToolRun run = RunTool("regfexport", "'" + path.string() + "'");
  EXPECT_EQ(run.status, 0) << run.output;
  return run.output;
}

void Patch(const std::filesystem::path& path, std::size_t offset, const std::string& bytes) {
  // Opened for both reading and writing so the file is not truncated; bytes outside the written
  // range stay as they were.
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  file.seekp(static_cast<std::streamoff>(offset));
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // good() is false if the open, the seek or the write failed.
  ASSERT_TRUE(file.good()) << path;
}

std::string LittleEndian(std::uint32_t word) {
  std::string bytes;
  // Lowest byte first: 0x01020304 gives the bytes 04 03 02 01.
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>((word >> (8 * i)) & 0xFF);
  return bytes;
}

void FixChecksum(const std::filesystem::path& path) {
  const std::string bytes = ReadWholeFile(path);
  std::uint32_t sum = 0;
  // XOR of the 127 little-endian words in bytes 0 to 507, written at 508; the file must hold at
  // least 508 bytes, since bytes is indexed unchecked.
  for (std::size_t at = 0; at < 508; at += 4) {
    std::uint32_t word = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      word |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    }
    sum ^= word;
  }
  Patch(path, 508, LittleEndian(sum));
}

}  // namespace quillmark::testing
