#include <gtest/gtest.h>

#include <cstring>

#include "BulkFileLayout.h"
#include "CliRunner.h"
#include "TempFolder.h"

TEST(ListCommand, PrintsEverySongAndPatternLineThenTheFreeMemory) {
  std::vector<uint8_t> file(kBulkRecordsOffset + kBulkRecordSize, 0);
  auto entry = [&file](size_t offset, const char* name, int size) {
    std::memcpy(file.data() + offset, name, std::strlen(name));
    file[offset + 8] = static_cast<uint8_t>(size / 128);
    file[offset + 9] = static_cast<uint8_t>(size % 128);
  };
  entry(0 * 16, "BALLAD", 125);
  entry(19 * 16, "LASTSONG", 300);
  entry(336 + 0 * 16, "BOSSA", 7);
  entry(336 + 63 * 16, "P64", 200);

  std::string expected = "song01    BALLAD   12.5%\n";
  for (int k = 2; k <= 19; ++k) expected += "song" + std::string(k < 10 ? "0" : "") + std::to_string(k) + "              0.0%\n";
  expected += "song20  LASTSONG   30.0%\nptrn01     BOSSA    0.7%\n";
  for (int k = 2; k <= 63; ++k) expected += "ptrn" + std::string(k < 10 ? "0" : "") + std::to_string(k) + "              0.0%\n";
  expected += "ptrn64       P64   20.0%\nLUMO8 Free Memory 36.8%\n";

  CTempFolder folder;
  const CCliRun run = RunCli({"list", folder.Write("lists.blk", file)}, folder.Path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, expected);
  EXPECT_EQ(run.err, "");
}

// A name may hold any byte; escape sequences would act on the user's terminal.
TEST(ListCommand, PrintsControlBytesOfNamesAsQuestionMarks) {
  std::vector<uint8_t> file(kBulkRecordsOffset + kBulkRecordSize, 0);
  const uint8_t name[8] = {'X', 0x1B, '[', '2', 'J', 0x9B, 0x07, 'Y'};
  std::memcpy(file.data(), name, sizeof name);
  CTempFolder folder;
  const CCliRun run = RunCli({"list", folder.Write("names.blk", file)}, folder.Path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "song01  X?[2J??Y    0.0%");
}

TEST(ListCommand, RefusesFilesThatHoldNoLists) {
  CTempFolder folder;
  CCliRun run = RunCli({"list", folder / "missing.blk"}, folder.Path());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "lumodesk-cli: Can't open the file.\n");
  run = RunCli({"list", folder.Write("short.blk", std::vector<uint8_t>(kBulkRecordsOffset, 0))}, folder.Path());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "lumodesk-cli: An error found in the bulk file.\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(RunCli({"list"}, folder.Path()).exitCode, 2);
}

TEST(ListCommand, GivesScriptsTheSameListsAsJson) {
  std::vector<uint8_t> file(kBulkRecordsOffset + kBulkRecordSize, 0);
  std::memcpy(file.data() + 16, "A\"B", 3);
  file[16 + 9] = 125;
  file[336 + 63 * 16 + 8] = 1;  // 128 blocks
  CTempFolder folder;
  const CCliRun run = RunCli({"list", "--json", folder.Write("lists.blk", file)}, folder.Path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::string expected = "{\"freeMemory\":74.7,\"songs\":[";
  for (int k = 1; k <= 20; ++k) {
    expected += std::string(k > 1 ? "," : "") + "{\"number\":" + std::to_string(k) + ",\"name\":" +
                (k == 2 ? "\"A\\\"B\",\"size\":12.5}" : "\"\",\"size\":0.0}");
  }
  expected += "],\"styles\":[";
  for (int k = 1; k <= 64; ++k) {
    expected += std::string(k > 1 ? "," : "") + "{\"number\":" + std::to_string(k) + ",\"name\":\"\",\"size\":" +
                (k == 64 ? "12.8}" : "0.0}");
  }
  expected += "]}\n";
  EXPECT_EQ(run.out, expected);
}
