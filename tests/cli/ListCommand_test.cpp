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
