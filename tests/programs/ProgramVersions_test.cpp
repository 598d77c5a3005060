// Every program answers --version with the project's one version, and the desktop program
// answers --version and --help without a window or a display.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChildProcess.h"
#include "LumoVersion.h"

namespace {

// Runs a program of the build with no display of any kind in its environment.
CProcessResult RunWithoutDisplay(const std::string& program, const std::vector<std::string>& args) {
  // env removes each variable named after -u and then runs the first argument that is not an
  // option, so the program must follow the -u pairs and its own arguments must come last.
  std::vector<std::string> envArgs{"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM",
                                   std::string(LUMO_BIN_DIR) + "/" + program};
  envArgs.insert(envArgs.end(), args.begin(), args.end());
  return RunProcess("/usr/bin/env", envArgs, {}, 30000);
}

// The parameter is the program's file name in the build folder and also the first word it must
// print.
class EveryProgram : public testing::TestWithParam<const char*> {};

TEST_P(EveryProgram, PrintsTheProjectVersionAndExitsZero) {
  const CProcessResult run = RunWithoutDisplay(GetParam(), {"--version"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, std::string(GetParam()) + " " + LUMO_VERSION + "\n");
  EXPECT_EQ(run.err, "");
}

#ifdef LUMO_HAS_GUI
// Only a build with the GUI has lumodesk. The list in the other branch repeats the remaining
// programs, so a new program without a window belongs in both.
INSTANTIATE_TEST_SUITE_P(Programs, EveryProgram, testing::Values("lumodesk", "lumodesk-cli", "lumo8-sim"),
                         [](const auto& info) {
                           std::string name = info.param;
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so lumodesk-cli becomes lumodeskcli.
                           std::erase(name, '-');
                           return name;
                         });

TEST(DesktopProgram, AnswersHelpWithoutADisplay) {
  const CProcessResult run = RunWithoutDisplay("lumodesk", {"--help"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out.rfind("usage: lumodesk ", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("--version"), std::string::npos);
  EXPECT_EQ(run.err, "");
}

// Not Qt's abort (exit 134, advice to reinstall): what is missing, and the program that needs none.
TEST(DesktopProgram, WithoutADisplaySaysSoAndExitsOne) {
  const CProcessResult run = RunWithoutDisplay("lumodesk", {});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "lumodesk: no display (set DISPLAY or WAYLAND_DISPLAY, or use lumodesk-cli)\n");
  EXPECT_EQ(run.out, "");
}
#else
INSTANTIATE_TEST_SUITE_P(Programs, EveryProgram, testing::Values("lumodesk-cli", "lumo8-sim"),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::erase(name, '-');
                           return name;
                         });
#endif

TEST(VersionHeader, HoldsAThreePartVersion) {
  const std::string version = LUMO_VERSION;
  // Three parts mean two dots: 1.2.3 passes, 1.2 does not.
  EXPECT_EQ(std::count(version.begin(), version.end(), '.'), 2) << version;
}

}  // namespace
