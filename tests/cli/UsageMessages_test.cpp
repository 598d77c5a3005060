// lumodesk-cli's usage errors and help read like the rest of its messages.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "CliRunner.h"
#include "TempFolder.h"

namespace {

// Commands are added as the program grows: the lists are checked by their first and last names here.
const std::string kSomeCommands = "ports, setup, detect, status, clear, save, send, convert, send-smf, list";

// One row of the table: RunCli gets `arguments`, and the other two texts are what the two lines on
// the error stream are checked against.
struct UsageCase {
  // Becomes the test's suffix through the lambda at the end of the table. GoogleTest accepts only
  // letters, digits and underscores there, and two rows may not share a name.
  const char* name;
  std::vector<std::string> arguments;
  // A text that ends in a newline pins the whole line; one without it, as in the two rows that end
  // in kSomeCommands, lets more commands follow.
  std::string firstLineStart;  // the first line after "lumodesk-cli: ", up to the lists of commands
  // The command path as typed, subcommands included, so that the hint leads to the help of the
  // innermost command reached.
  std::string helpFor;
};

class UsageErrors : public testing::TestWithParam<UsageCase> {};

TEST_P(UsageErrors, SayWhatIsWrongInTheProgramsOwnFormAndExitWithTwo) {
  CTempFolder folder;
  const CCliRun run = RunCli(GetParam().arguments, folder.Path());
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, "");
  const size_t firstEnd = run.err.find('\n');
  ASSERT_NE(firstEnd, std::string::npos) << run.err;
  // The newline stays in `first`, so the rows whose text ends in one can match it.
  const std::string first = run.err.substr(0, firstEnd + 1);
  // Searching backwards from position 0 can only match at the very start, which makes this a test
  // for a prefix.
  EXPECT_EQ(first.rfind("lumodesk-cli: " + GetParam().firstLineStart, 0), 0u) << first;
  // Compares all the rest of the output, so a third line or a missing hint fails as well.
  EXPECT_EQ(run.err.substr(firstEnd + 1), "lumodesk-cli: see '" + GetParam().helpFor + " --help'\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cli, UsageErrors,
    testing::Values(
        UsageCase{"noCommand", {}, "a command is required: " + kSomeCommands, "lumodesk-cli"},
        UsageCase{"unknownCommand", {"frobnicate"}, "unknown command 'frobnicate'; the commands are " + kSomeCommands,
                  "lumodesk-cli"},
        UsageCase{"unknownClearCommand",
                  {"clear", "everything"},
                  "unknown command 'everything'; the commands are song, style, all-songs, all-styles\n",
                  "lumodesk-cli clear"},
        UsageCase{"songOutOfRange", {"clear", "song", "21"}, "N: 21 is out of range; songs are numbered 1-20\n",
                  "lumodesk-cli clear song"},
        UsageCase{"styleOutOfRange", {"clear", "style", "65"}, "N: 65 is out of range; user styles are numbered 1-64\n",
                  "lumodesk-cli clear style"},
        UsageCase{"sendSongOutOfRange", {"send", "x.BLK", "--song", "0"}, "--song: 0 is out of range; songs are numbered 1-20\n",
                  "lumodesk-cli send"},
        // "backups/" would have been written as the hidden file backups/.BLK
        UsageCase{"saveIntoAFolder", {"save", "backups/"},
                  "FILE.BLK: backups/ names a folder, not a file: give the backup a file name, such as backups/lumo8.BLK\n",
                  "lumodesk-cli save"},
        UsageCase{"unknownOption", {"status", "--colour"}, "The following argument was not expected: --colour\n",
                  "lumodesk-cli status"}),
    [](const auto& info) { return std::string(info.param.name); });

// Song 3 is in range and the test writes no x.BLK, so the complaint about --to has to come ahead
// of any about the file.
TEST(UsageErrors, ASongSentIntoASlotBeyondTwentyIsRefusedBeforeAnyPortIsOpened) {
  CTempFolder folder;
  const CCliRun run = RunCli({"send", "x.BLK", "--song", "3", "--to", "21"}, folder.Path());
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err,
            "lumodesk-cli: --to: 21 is out of range; songs are numbered 1-20\n"
            "lumodesk-cli: see 'lumodesk-cli send --help'\n");
}

TEST(SendHelp, GivesTheRangeOfToForEachKind) {
  CTempFolder folder;
  const CCliRun run = RunCli({"send", "--help"}, folder.Path());
  EXPECT_EQ(run.exitCode, 0);
  std::istringstream lines(run.out);
  std::string line, toLine;
  // Keeps the last line that mentions --to. If there is none, toLine stays empty and the first
  // expectation below fails; the second would pass on an empty line.
  while (std::getline(lines, line))
    if (line.find("--to") != std::string::npos) toLine = line;
  EXPECT_NE(toLine.find("1-20 for songs, 1-64 for user styles"), std::string::npos) << toLine;
  EXPECT_EQ(toLine.find("[1 - 64]"), std::string::npos) << toLine;
}

}  // namespace
