/*
 * Runs the command line program on real files in a temporary folder and compares its exit code,
 * its printed text and the files it leaves behind. Small helpers load the expected bytes, build
 * bulk files with a chosen fault and count the folder's entries. Apart from the full disk test,
 * the tests go through RunCli, whose capture file lies in the same folder and is removed again
 * before entries are counted. Exit code 0 means success, 1 a refused or failed operation and 2 a
 * wrong command line. Folders are made inside the tests, so no files pass between tests, but the
 * order of steps within a test matters.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "BulkFileLayout.h"
#include "CliRunner.h"
#include "DataBlock.h"
#include "PlatformFile.h"
#include "TempFolder.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Whether the read succeeded is not passed on, so callers can judge by the bytes alone.
Bytes ReadBytes(const std::string& path) {
  Bytes bytes;
  ReadWholeFile(path, bytes);
  return bytes;
}

std::string Fixture(const std::string& name) { return std::string(LUMO_FIXTURES_DIR) + "/song/" + name; }

// A bulk file whose song list gives song 3 (index 2) `listedBlocks` blocks, holding `blocks`
// data blocks of it, after a pattern block and with blocks of another song between them.
Bytes BulkFile(int listedBlocks, int blocks, uint8_t firstAddressHigh = 0x02) {
  // The file starts as zeroed lists, so every song counts 0 blocks until an entry is set. Records
  // are appended behind this area, which is why it must have its full size first.
  Bytes file(kBulkRecordsOffset, 0);
  // List entries are 16 bytes long with the block count in byte 9, so song 3 (index 2) has its
  // count at offset 41. The cast keeps one byte, so listedBlocks must stay below 256.
  file[2 * 16 + 9] = static_cast<uint8_t>(listedBlocks);
  // Each message is padded with zeros to a whole record, so the next one starts on a record
  // boundary. The count must not exceed kBulkRecordSize, because the copy does not check it.
  auto addRecord = [&file](const uint8_t* bytes, size_t count) {
    Bytes record(kBulkRecordSize, 0);
    std::copy(bytes, bytes + count, record.begin());
    file.insert(file.end(), record.begin(), record.end());
  };
  // Byte 6 is the high address byte. With the default 0x02 this is a pattern block; the 0x10 of
  // one failure case makes the program say that the file is for another device.
  const uint8_t other[] = {0xF0, 0x43, 0x00, 0x5F, 0x01, 0x13, firstAddressHigh, 0x02, 0x00};
  addRecord(other, sizeof other);
  const uint8_t track[] = {0x85, 0xC3, 0x3C, 0x64};  // no end mark: blocks run on
  for (int i = 0; i < blocks; ++i) {
    // Each block of the song gets the same address 01 02 00, so together they form one track, in
    // file order. The block built next differs in the middle byte, 0x05, and thus belongs to song
    // 6, which a conversion of song 3 has to skip.
    const CDataBlock block = BuildDataBlock(0x01, 0x02, 0x00, track, sizeof track);
    addRecord(block.data(), block.size());
    const CDataBlock elsewhere = BuildDataBlock(0x01, 0x05, 0x00, track, sizeof track);
    addRecord(elsewhere.data(), elsewhere.size());
  }
  return file;
}

size_t EntriesIn(const std::string& folder) {
  // Hidden files and subfolders count as entries too, but the contents of subfolders do not.
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

}  // namespace

TEST(Blk2SmfCommand, ConvertsASongOfABulkFileByteForByte) {
  CTempFolder folder;
  for (const char* name : {"song1001", "song1004"}) {
    SCOPED_TRACE(name);
    // The same output path serves both songs and both runs, so from the second run on the file
    // exists already and --yes is needed to replace it.
    const std::string out = folder / "out.mid";
    CCliRun run = RunCli({"--yes", "blk2smf", Fixture(std::string(name) + ".blk"), "1", out}, folder.Path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadBytes(out), ReadBytes(Fixture(std::string(name) + ".mid")));
    EXPECT_EQ(run.out, "The Standard MIDI File has been created.\n");

    // With --quiet a success prints nothing, while --kq-header changes the bytes, hence the
    // separate "-kq" fixture.
    run = RunCli({"--quiet", "--yes", "blk2smf", Fixture(std::string(name) + ".blk"), "1", out, "--kq-header"},
                 folder.Path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadBytes(out), ReadBytes(Fixture(std::string(name) + "-kq.mid")));
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(EntriesIn(folder.Path()), 1u);  // nothing left beside the file
  }
}

TEST(Blk2SmfCommand, TakesTheSongsBlocksOnlyAndAcceptsMoreThanTheListSays) {
  CTempFolder folder;
  // The list says one block and the file holds two, so a converter that stopped at the listed
  // count would lose the second note.
  const std::string bulk = folder.Write("two.blk", BulkFile(1, 2));
  const CCliRun run = RunCli({"blk2smf", bulk, "3", folder / "out.mid"}, folder.Path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const Bytes smf = ReadBytes(folder / "out.mid");
  // Two blocks of one track make one stream: the note at 5, the zero padding stepped over, the
  // note again at 10.
  const Bytes tail{0x05, 0x90, 0x3C, 0x64, 0x03, 0x80, 0x3C, 0x00, 0x02, 0x90, 0x3C, 0x64,
                   0x03, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00};
  // The length is asserted first, since stepping back 20 bytes from the end of a shorter file
  // would leave the vector.
  ASSERT_GT(smf.size(), tail.size());
  // Delta times add up from event to event: the note starts at 5, ends 3 later at 8, and the next
  // one starts 2 later at 10. A block of song 6 taken in by mistake would add notes here.
  EXPECT_EQ(Bytes(smf.end() - static_cast<long>(tail.size()), smf.end()), tail);
}

TEST(Blk2SmfCommand, FailsWithTheProgramsMessageAndLeavesAnExistingFileAlone) {
  const struct {
    const char* what;
    Bytes bulk;  // empty: the file does not exist
    const char* song;
    int exitCode;
    std::string message;  // "<missing>" stands for the missing file's path
  } cases[] = {
      {"missing bulk file", {}, "3", 1, "lumodesk-cli: Can't open the file.\nlumodesk-cli: <missing>: No such file or directory\n"},
      {"lists only", Bytes(kBulkRecordsOffset, 0), "3", 1, "lumodesk-cli: An error found in the bulk file.\n"},
      {"another device's bulk file", BulkFile(1, 1, 0x10), "3", 1, "lumodesk-cli: This bulk file is not for LUMO8.\n"},
      {"a song without blocks", BulkFile(1, 1), "4", 1, "lumodesk-cli: No data to be converted.\n"},
      {"fewer blocks than the list says", BulkFile(3, 2), "3", 1, "lumodesk-cli: An error found in the bulk file.\n"},
  };
  // Each case runs twice: first with --yes over an existing file, which must keep its bytes, then
  // without any output file, where none may appear.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CTempFolder folder;
    const std::string bulk = c.bulk.empty() ? folder / "missing.blk" : folder.Write("in.blk", c.bulk);
    const Bytes old{'o', 'l', 'd'};
    const std::string out = folder.Write("out.mid", old);
    const CCliRun run = RunCli({"--yes", "blk2smf", bulk, c.song, out}, folder.Path());
    EXPECT_EQ(run.exitCode, c.exitCode);
    std::string message = c.message;
    // The path of the missing file is known only once the folder exists, so it is put in here; 9
    // is the length of "<missing>".
    if (const size_t at = message.find("<missing>"); at != std::string::npos) message.replace(at, 9, bulk);
    EXPECT_EQ(run.err, message);
    EXPECT_EQ(ReadBytes(out), old);
    // A missing input leaves out.mid as the one entry; otherwise in.blk is there as well. Any
    // higher count would be a temporary file left by the failed run.
    EXPECT_EQ(EntriesIn(folder.Path()), c.bulk.empty() ? 1u : 2u);

    // With the old file gone there is nothing to confirm, so this run gets past that question and
    // fails for the same cause as before.
    RemoveFile(out);
    RunCli({"blk2smf", bulk, c.song, out}, folder.Path());
    EXPECT_FALSE(FileExists(out));
  }
}

TEST(Blk2SmfCommand, AnOutputFolderThatCannotBeWrittenLeavesNothing) {
  CTempFolder folder;
  // The input is a good fixture, so the missing output folder is the one thing that can fail.
  const CCliRun run = RunCli({"blk2smf", Fixture("song1001.blk"), "1", folder / "no/such/folder/out.mid"}, folder.Path());
  EXPECT_EQ(run.exitCode, 1);
  // The operator / binds tighter than +, so the path is joined first and then set between the two
  // parts of the message.
  EXPECT_EQ(run.err, "lumodesk-cli: Can't open the file.\nlumodesk-cli: " + folder / "no/such/folder/out.mid" +
                         ": No such file or directory\n");
}

TEST(Blk2SmfCommand, UsageErrorsExitWithTwoAndSayWhatIsWrong) {
  CTempFolder folder;
  // Songs are numbered 1 to 20, so 0 and 21 lie just outside the range. The last case gives the
  // beginning of --kq-header, which must not be taken as a short form of it.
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

// What may be written where, the same for both offline conversions: an existing file is replaced
// only with --yes, the input never (by inode: a link or a second name of it too), a device, FIFO
// or socket never, and a link is written through.
TEST(OfflineConversions, ReplaceAnOutputOnlyWhenConfirmedAndNeverTheInputOrANode) {
  CTempFolder folder;
  const std::string bulkIn = folder.Write("in.blk", ReadBytes(Fixture("song1001.blk")));
  const std::string midiIn = folder.Write("in.mid", ReadBytes(Fixture("song1001.mid")));
  // The link's target is relative and is looked up in the folder that holds the link.
  ASSERT_EQ(::symlink("in.blk", (folder / "in-link.blk").c_str()), 0);
  ASSERT_EQ(::mkfifo((folder / "pipe.out").c_str(), 0600), 0);
  const Bytes old{'o', 'l', 'd'};
  const struct {
    const char* what;
    std::vector<std::string> arguments;
    std::string replaced;  // what the command would write to, and what must stay
    const char* message;
  } refusals[] = {
      {"blk2smf over an existing file", {"blk2smf", bulkIn, "1", folder / "old.mid"}, folder / "old.mid",
       "lumodesk-cli: Not confirmed; nothing was changed. Add --yes to confirm.\n"},
      {"smf2blk over an existing file", {"smf2blk", midiIn, "1", folder / "old.blk"}, folder / "old.blk",
       "lumodesk-cli: Not confirmed; nothing was changed. Add --yes to confirm.\n"},
      {"blk2smf over its input", {"--yes", "blk2smf", bulkIn, "1", bulkIn}, bulkIn, nullptr},
      {"blk2smf over a link to its input", {"--yes", "blk2smf", bulkIn, "1", folder / "in-link.blk"}, bulkIn,
       nullptr},
      {"smf2blk over its input by another name", {"--yes", "smf2blk", midiIn, "1", folder / "./in.mid"}, midiIn,
       nullptr},
      {"smf2blk through a link into its input", {"--yes", "smf2blk", folder / "in-link.blk", "1", bulkIn}, bulkIn,
       nullptr},
  };
  folder.Write("old.mid", old);
  folder.Write("old.blk", old);
  for (const auto& c : refusals) {
    SCOPED_TRACE(c.what);
    // The bytes are read anew for each case, so damage done by one case is not hidden in the
    // comparison of the next.
    const Bytes before = ReadBytes(c.replaced);
    const CCliRun run = RunCli(c.arguments, folder.Path());
    EXPECT_EQ(run.exitCode, 1);
    if (c.message) {
      EXPECT_EQ(run.err, c.message);
    } else {
      EXPECT_NE(run.err.find("is the input file; nothing was written."), std::string::npos) << run.err;
    }
    EXPECT_EQ(ReadBytes(c.replaced), before);
    // The six entries are in.blk, in.mid, in-link.blk, pipe.out, old.mid and old.blk. The link to
    // old.mid is made after this loop, as it would raise the count.
    EXPECT_EQ(EntriesIn(folder.Path()), 6u);  // nothing left beside them
  }
  // Here too --yes is given, so the kind of file alone causes the refusal. Opening a FIFO for
  // writing could also wait for a reader, so the check has to come before the open.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--yes", "blk2smf", bulkIn, "1", folder / "pipe.out"},
        std::vector<std::string>{"--yes", "smf2blk", midiIn, "1", "/dev/null"}}) {
    SCOPED_TRACE(arguments[4]);
    const CCliRun run = RunCli(arguments, folder.Path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "lumodesk-cli: " + arguments[4] + " is not a regular file; nothing was written.\n");
  }
  struct stat st {};
  // A program that writes a temporary file and renames it could put a regular file in place of the
  // FIFO, so the type is checked as well as the message.
  ASSERT_EQ(::lstat((folder / "pipe.out").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));

  // Confirmed: replaced, and a link stays a link with its target replaced.
  ASSERT_EQ(::symlink("old.mid", (folder / "out-link.mid").c_str()), 0);
  const CCliRun run = RunCli({"--quiet", "--yes", "blk2smf", bulkIn, "1", folder / "out-link.mid"}, folder.Path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadBytes(folder / "old.mid"), ReadBytes(Fixture("song1001.mid")));
  // lstat looks at the link itself, whereas stat would follow it and report a regular file in
  // either case.
  ASSERT_EQ(::lstat((folder / "out-link.mid").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(RunCli({"--quiet", "--yes", "smf2blk", midiIn, "1", folder / "old.blk"}, folder.Path()).exitCode, 0);
  EXPECT_NE(ReadBytes(folder / "old.blk"), old);
}

// A FIFO given as an input is refused at once (reading it would wait for a writer forever), and
// a file far larger than any backup or song is refused before it is read, naming the limit.
TEST(FileCommands, RefuseFifosDevicesAndOversizedInputsAtOnce) {
  CTempFolder folder;
  ASSERT_EQ(::mkfifo((folder / "pipe.blk").c_str(), 0600), 0);
  // One byte above the limit is the smallest file that must be refused.
  const std::string bigBulk = folder.Write("big.blk", Bytes(kMaxBulkFileBytes + 1, 0));
  {
    // The stream lives in its own block so that it is closed, and its data written out, before the
    // program reads the file.
    std::ofstream big(folder / "big.mid", std::ios::binary);
    // The length 14 is given because the header contains zero bytes, at which a plain C string
    // would end. It reads as length 6, format 0, one track and division 0x01E0, which is 480.
    const std::string header("MThd\0\0\0\6\0\0\0\1\1\xE0", 14);
    big << header;
    // Seeking to 16 MiB and writing one byte gives a file of 16 MiB plus 1 byte without writing
    // the gap.
    big.seekp(16 * 1024 * 1024);
    big.put('\0');
  }
  const std::string fifo = folder / "pipe.blk";
  const std::string tooLarge = "lumodesk-cli: The file is larger than any LUMO bulk file can be (1 MiB).\n";
  const std::string fifoRefused = "lumodesk-cli: Can't open the file.\nlumodesk-cli: " + fifo + ": not a regular file\n";
  // A diff has two inputs, so its size message names the file; the other commands leave the path
  // out of it. With the FIFO first and the large file second, the FIFO is the one reported.
  const struct {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{"list", fifo}, fifoRefused},
      {{"verify", fifo}, fifoRefused},
      {{"blk2smf", fifo, "1", folder / "a.mid"}, fifoRefused},
      {{"smf2blk", fifo, "1", folder / "a.blk"}, fifoRefused},
      {{"list", "/dev/zero"}, "lumodesk-cli: Can't open the file.\nlumodesk-cli: /dev/zero: not a regular file\n"},
      {{"diff", fifo, bigBulk}, fifoRefused},
      {{"list", bigBulk}, tooLarge},
      {{"verify", bigBulk}, tooLarge},
      {{"blk2smf", bigBulk, "1", folder / "a.mid"}, tooLarge},
      {{"diff", bigBulk, bigBulk}, "lumodesk-cli: " + bigBulk + ": The file is larger than any LUMO bulk file can be (1 MiB).\n"},
      {{"smf2blk", folder / "big.mid", "1", folder / "a.blk"},
       "lumodesk-cli: The file is larger than any song can be made from (16 MiB).\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1]);
    // `timeout` ends a command that waits on the FIFO (exit 124) instead of hanging the test.
    std::vector<std::string> arguments{"--quiet"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const CCliRun run = RunCli(arguments, folder.Path(), "timeout 10 ");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, c.message);
    EXPECT_FALSE(FileExists(folder / "a.mid") || FileExists(folder / "a.blk"));
  }
}

// Output that never arrives is not a listing: a full disk under stdout ends in exit code 1.
TEST(FileCommands, AFailedWriteToStandardOutputExitsWithOne) {
  CTempFolder folder;
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"list", Fixture("song1001.blk"), "--json"},
        std::vector<std::string>{"list", Fixture("song1001.blk")},
        std::vector<std::string>{"diff", Fixture("song1001.blk"), Fixture("song1001.blk")}}) {
    SCOPED_TRACE(arguments[0]);
    // RunCli would catch standard output in a pipe, so the command is built by hand to send it to
    // /dev/full, where writes fail for lack of space.
    std::string command = ShellQuoted(std::string(LUMO_BIN_DIR) + "/lumodesk-cli");
    for (const std::string& argument : arguments) command += " " + ShellQuoted(argument);
    const int status = std::system((command + " >/dev/full 2>/dev/null").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    // The program may learn of the failure only when its buffered output is flushed, so it has to
    // check that too. A diff of a file with itself finds no differences, so the 1 does not come
    // from them.
    EXPECT_EQ(WEXITSTATUS(status), 1);
  }
}
