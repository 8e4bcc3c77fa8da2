// import on the live registry (Wine's here): a registry script goes in as the registry editor
// imports it, in any of its encodings, below the tests' own key; a refused line stops it there,
// the lines before it imported.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "cli/cli.h"
#include "regfile/registry_file_encoding.h"
#include "registry/tregistry.h"
#include "registry/win32_registry.h"
#include "support/files.h"
#include "support/stores.h"

namespace quillmark::testing {
namespace {

class LiveImport : public ::testing::Test {
 protected:
  void SetUp() override { Clear(); }
  void TearDown() override {
    Clear();
    std::filesystem::remove_all(folder_);
  }
  void Clear() {
    TRegistry registry(live_);
    registry.RemoveKey(kTestKeyAbsolute);
  }
  // quillmark-cli --any-system import FILE, with the script in the encoding.
  int Import(const std::string& script, RegistryFileEncoding encoding, std::string& err) {
    const std::string file = (folder_ / "import.reg").string();
    std::ofstream(file, std::ios::binary) << EncodeRegistryFile(script, encoding);
    std::ostringstream out, errors;
    const int code = RunCli({"--any-system", "import", file}, out, errors);
    err = errors.str();
    return code;
  }
  std::string Text(const char* key, const char* name) {
    TRegistry registry(live_, kKeyRead);
    if (!registry.OpenAsCurrent(std::string(kTestKeyAbsolute) + key, false)) return "no key";
    return registry.ValuePresent(name) ? registry.ReadText(name) : "no value";
  }

  Win32Registry live_;
  const std::filesystem::path folder_ = FreshTestFolder("quillmark-live-import-");
};

const char* const kScript =
    "Windows Registry Editor Version 5.00\r\n\r\n"
    "[HKEY_CURRENT_USER\\Software\\QuillmarkTest\\Kept]\r\n\"a\"=\"one\"\r\n\"b\"=\"two\"\r\n\r\n"
    "[HKEY_CURRENT_USER\\Software\\QuillmarkTest\\Gone\\Deeper]\r\n@=\"x\"\r\n\r\n"
    "[-HKEY_CURRENT_USER\\Software\\QuillmarkTest\\Gone]\r\n\r\n"
    "[HKEY_CURRENT_USER\\Software\\QuillmarkTest\\Kept]\r\n\"b\"=-\r\n\"Caf\xe9\"=\"5 \x80\"\r\n";

TEST_F(LiveImport, AScriptGoesInAsTheRegistryEditorImportsIt) {
  for (RegistryFileEncoding encoding :
       {RegistryFileEncoding::CodePage, RegistryFileEncoding::Utf16LeWithMark}) {
    Clear();
    std::string err;
    EXPECT_EQ(Import(kScript, encoding, err), 0) << err;
    EXPECT_EQ(Text("\\Kept", "a"), "one");
    EXPECT_EQ(Text("\\Kept", "b"), "no value");
    EXPECT_EQ(Text("\\Kept", "Caf\xe9"), "5 \x80");
    EXPECT_EQ(Text("\\Gone", ""), "no key");
  }
}

TEST_F(LiveImport, ARefusedLineStopsItThereTheLinesBeforeItImported) {
  // A lasting key below the hardware description, which the system keeps only in memory: it
  // refuses to make one there.
  std::string err;
  const int code = Import(
      "Windows Registry Editor Version 5.00\r\n\r\n"
      "[HKEY_CURRENT_USER\\Software\\QuillmarkTest\\Before]\r\n\"a\"=\"one\"\r\n\r\n"
      "[HKEY_LOCAL_MACHINE\\HARDWARE\\DESCRIPTION\\System\\QuillmarkTest]\r\n"
      "\"b\"=\"two\"\r\n",
      RegistryFileEncoding::CodePage, err);
  EXPECT_EQ(code, 1);
  EXPECT_NE(err.find(": line 6: cannot create "
                     "HKEY_LOCAL_MACHINE\\HARDWARE\\DESCRIPTION\\System\\QuillmarkTest (error "),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("; the lines before it were imported\n"), std::string::npos) << err;
  EXPECT_EQ(Text("\\Before", "a"), "one");
}

}  // namespace
}  // namespace quillmark::testing
