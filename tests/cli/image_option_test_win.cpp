// --image on Windows: the hive store is not there, and the usage says so before anything runs.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/cli.h"

namespace quillmark::testing {
namespace {

TEST(ImageOnWindows, IsABadUsageThatSaysWhereItWorks) {
  for (const char* command : {"status", "profiles", "system"}) {
    std::ostringstream out, err;
    const int code = RunCli({"--image", "D:\\", "--profile", "all", command}, out, err);
    EXPECT_EQ(code, 2) << command;
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(),
              "error: --image works only in the Linux build of quillmark-cli\n"
              "see quillmark-cli --help\n");
  }
}

}  // namespace
}  // namespace quillmark::testing
