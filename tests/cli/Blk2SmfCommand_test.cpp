#include <gtest/gtest.h>

#include <filesystem>

#include "BulkFileLayout.h"
#include "CliRunner.h"
#include "DataBlock.h"
#include "PlatformFile.h"
#include "TempFolder.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes ReadBytes(const std::string& path) {
  Bytes bytes;
  ReadWholeFile(path, bytes);
  return bytes;
}

std::string Fixture(const std::string& name) { return std::string(LUMO_FIXTURES_DIR) + "/song/" + name; }

// A bulk file whose song list gives song 3 (index 2) `listedBlocks` blocks, holding `blocks`
// data blocks of it, after a pattern block and with blocks of another song between them.
Bytes BulkFile(int listedBlocks, int blocks, uint8_t firstAddressHigh = 0x02) {
  Bytes file(kBulkRecordsOffset, 0);
  file[2 * 16 + 9] = static_cast<uint8_t>(listedBlocks);
  auto addRecord = [&file](const uint8_t* bytes, size_t count) {
    Bytes record(kBulkRecordSize, 0);
    std::copy(bytes, bytes + count, record.begin());
    file.insert(file.end(), record.begin(), record.end());
  };
  const uint8_t other[] = {0xF0, 0x43, 0x00, 0x5F, 0x01, 0x13, firstAddressHigh, 0x02, 0x00};
  addRecord(other, sizeof other);
  const uint8_t track[] = {0x85, 0xC3, 0x3C, 0x64};  // no end mark: blocks run on
  for (int i = 0; i < blocks; ++i) {
    const CDataBlock block = BuildDataBlock(0x01, 0x02, 0x00, track, sizeof track);
    addRecord(block.data(), block.size());
    const CDataBlock elsewhere = BuildDataBlock(0x01, 0x05, 0x00, track, sizeof track);
    addRecord(elsewhere.data(), elsewhere.size());
  }
  return file;
}

size_t EntriesIn(const std::string& folder) {
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

}  // namespace

TEST(Blk2SmfCommand, ConvertsASongOfABulkFileByteForByte) {
  CTempFolder folder;
  for (const char* name : {"song1001", "song1004"}) {
    SCOPED_TRACE(name);
    const std::string out = folder / "out.mid";
    CCliRun run = RunCli({"blk2smf", Fixture(std::string(name) + ".blk"), "1", out}, folder.Path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadBytes(out), ReadBytes(Fixture(std::string(name) + ".mid")));
    EXPECT_EQ(run.out, "The Standard MIDI File has been created.\n");

    run = RunCli({"--quiet", "blk2smf", Fixture(std::string(name) + ".blk"), "1", out, "--kq-header"}, folder.Path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadBytes(out), ReadBytes(Fixture(std::string(name) + "-kq.mid")));
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(EntriesIn(folder.Path()), 1u);  // nothing left beside the file
  }
}

TEST(Blk2SmfCommand, TakesTheSongsBlocksOnlyAndAcceptsMoreThanTheListSays) {
  CTempFolder folder;
  const std::string bulk = folder.Write("two.blk", BulkFile(1, 2));
  const CCliRun run = RunCli({"blk2smf", bulk, "3", folder / "out.mid"}, folder.Path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const Bytes smf = ReadBytes(folder / "out.mid");
  // Two blocks of one track make one stream: the note at 5, the zero padding stepped over, the
  // note again at 10.
  const Bytes tail{0x05, 0x90, 0x3C, 0x64, 0x03, 0x80, 0x3C, 0x00, 0x02, 0x90, 0x3C, 0x64,
                   0x03, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00};
  ASSERT_GT(smf.size(), tail.size());
  EXPECT_EQ(Bytes(smf.end() - static_cast<long>(tail.size()), smf.end()), tail);
}

TEST(Blk2SmfCommand, FailsWithTheProgramsMessageAndLeavesAnExistingFileAlone) {
  const struct {
    const char* what;
    Bytes bulk;  // empty: the file does not exist
    const char* song;
    int exitCode;
    const char* message;
  } cases[] = {
      {"missing bulk file", {}, "3", 1, "lumodesk-cli: Can't open the file.\n"},
      {"lists only", Bytes(kBulkRecordsOffset, 0), "3", 1, "lumodesk-cli: An error found in the bulk file.\n"},
      {"another device's bulk file", BulkFile(1, 1, 0x10), "3", 1, "lumodesk-cli: This bulk file is not for LUMO8.\n"},
      {"a song without blocks", BulkFile(1, 1), "4", 1, "lumodesk-cli: No data to be converted.\n"},
      {"fewer blocks than the list says", BulkFile(3, 2), "3", 1, "lumodesk-cli: An error found in the bulk file.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CTempFolder folder;
    const std::string bulk = c.bulk.empty() ? folder / "missing.blk" : folder.Write("in.blk", c.bulk);
    const Bytes old{'o', 'l', 'd'};
    const std::string out = folder.Write("out.mid", old);
    const CCliRun run = RunCli({"blk2smf", bulk, c.song, out}, folder.Path());
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.err, c.message);
    EXPECT_EQ(ReadBytes(out), old);
    EXPECT_EQ(EntriesIn(folder.Path()), c.bulk.empty() ? 1u : 2u);

    RemoveFile(out);
    RunCli({"blk2smf", bulk, c.song, out}, folder.Path());
    EXPECT_FALSE(FileExists(out));
  }
}

TEST(Blk2SmfCommand, AnOutputFolderThatCannotBeWrittenLeavesNothing) {
  CTempFolder folder;
  const CCliRun run = RunCli({"blk2smf", Fixture("song1001.blk"), "1", folder / "no/such/folder/out.mid"}, folder.Path());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "lumodesk-cli: Can't open the file.\n");
}

TEST(Blk2SmfCommand, UsageErrorsExitWithTwoAndSayWhatIsWrong) {
  CTempFolder folder;
  const std::vector<std::vector<std::string>> cases{
      {"blk2smf", Fixture("song1001.blk"), "0", folder / "out.mid"},
      {"blk2smf", Fixture("song1001.blk"), "21", folder / "out.mid"},
      {"blk2smf", Fixture("song1001.blk"), "one", folder / "out.mid"},
      {"blk2smf", Fixture("song1001.blk"), "1"},
      {"blk2smf", Fixture("song1001.blk"), "1", folder / "out.mid", "--kq"},
  };
  for (const auto& arguments : cases) {
    SCOPED_TRACE(arguments[2]);
    const CCliRun run = RunCli(arguments, folder.Path());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err, "");
    EXPECT_FALSE(FileExists(folder / "out.mid"));
  }
}
