// lumodesk-cli's usage errors and help read like the rest of its messages.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "../devlink/TempFolder.h"
#include "CliRunner.h"

namespace {

const std::string kCommands =
    "ports, setup, detect, status, clear, save, send, convert, send-smf, list, blk2smf, smf2blk, verify, diff";

struct UsageCase {
  const char* name;
  std::vector<std::string> arguments;
  std::string firstLine;
  std::string helpFor;
};

class UsageErrors : public testing::TestWithParam<UsageCase> {};

TEST_P(UsageErrors, SayWhatIsWrongInTheProgramsOwnFormAndExitWithTwo) {
  CTempFolder folder;
  const CCliRun run = RunCli(GetParam().arguments, folder.Path());
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "lumodesk-cli: " + GetParam().firstLine + "\nlumodesk-cli: see '" + GetParam().helpFor +
                         " --help'\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cli, UsageErrors,
    testing::Values(
        UsageCase{"noCommand", {}, "a command is required: " + kCommands, "lumodesk-cli"},
        UsageCase{"unknownCommand", {"frobnicate"}, "unknown command 'frobnicate'; the commands are " + kCommands,
                  "lumodesk-cli"},
        UsageCase{"unknownClearCommand",
                  {"clear", "everything"},
                  "unknown command 'everything'; the commands are song, style, all-songs, all-styles",
                  "lumodesk-cli clear"},
        UsageCase{"songOutOfRange", {"clear", "song", "21"}, "N: Value 21 not in range 1 to 20", "lumodesk-cli clear song"},
        UsageCase{"styleOutOfRange", {"clear", "style", "65"}, "N: Value 65 not in range 1 to 64",
                  "lumodesk-cli clear style"},
        UsageCase{"sendSongOutOfRange", {"send", "x.BLK", "--song", "0"}, "--song: Value 0 not in range 1 to 20",
                  "lumodesk-cli send"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UsageErrors, ASongSentIntoASlotBeyondTwentyIsRefusedBeforeAnyPortIsOpened) {
  CTempFolder folder;
  const CCliRun run = RunCli({"send", "x.BLK", "--song", "3", "--to", "21"}, folder.Path());
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err, "lumodesk-cli: --to: songs are numbered 1-20\n");
}

TEST(SendHelp, GivesTheRangeOfToForEachKind) {
  CTempFolder folder;
  const CCliRun run = RunCli({"send", "--help"}, folder.Path());
  EXPECT_EQ(run.exitCode, 0);
  std::istringstream lines(run.out);
  std::string line, toLine;
  while (std::getline(lines, line))
    if (line.find("--to") != std::string::npos) toLine = line;
  EXPECT_NE(toLine.find("1-20 for songs, 1-64 for user styles"), std::string::npos) << toLine;
  EXPECT_EQ(toLine.find("[1 - 64]"), std::string::npos) << toLine;
}

}  // namespace
