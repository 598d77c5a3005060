// lumodesk-cli library ... without the device, as owners run it on their backups.

#include <gtest/gtest.h>

#include <thread>

#include "BackupImages.h"
#include "BulkFileBytes.h"
#include "ChildProcess.h"
#include "CliRunner.h"
#include "DataBlock.h"
#include "LibraryBackups.h"
#include "TempFolder.h"

namespace {

class LibraryCommand : public ::testing::Test {
 protected:
  // lumodesk-cli with the library in the test's folder.
  CProcessResult Cli(const std::vector<std::string>& args) {
    return RunProcess(std::string(LUMO_BIN_DIR) + "/lumodesk-cli", args, {{"LUMODESK_LIBRARY", Library()}});
  }
  std::string Library() const { return folder / "library.sqlite"; }

  CTempFolder folder;
};

TEST_F(LibraryCommand, AddingTheSameBackupTwiceAddsNothing) {
  const std::string backup = folder.Write("a.blk", BackupImage());
  CProcessResult first = Cli({"library", "add", backup});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(first.out,
            "new      song       1  (no name)    14 blocks  from " + backup + " song 4\n"
            "new      style      2  Style 06     2 blocks  from " + backup + " style 6\n"
            "2 new, 0 already in the library\n");
  CProcessResult second = Cli({"library", "add", backup});
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(second.out,
            "already  song       1  (no name)    14 blocks  from " + backup + " song 4\n"
            "already  style      2  Style 06     2 blocks  from " + backup + " style 6\n"
            "0 new, 2 already in the library\n");
  CProcessResult list = Cli({"--json", "library", "list"});
  ASSERT_EQ(list.exitCode, 0) << list.err;
  EXPECT_EQ(list.out.find("\"sources\":2"), std::string::npos) << list.out;
  CProcessResult json = Cli({"--json", "library", "add", backup});
  EXPECT_EQ(json.out.rfind("{\"files\":[{\"path\":\"" + backup + "\",\"items\":[{\"id\":1,\"kind\":\"song\",", 0), 0u)
      << json.out;
  EXPECT_NE(json.out.find("\"new\":false,\"newSource\":false}"), std::string::npos) << json.out;
  EXPECT_NE(json.out.find("],\"new\":0,\"already\":2}\n"), std::string::npos) << json.out;
  CProcessResult show = Cli({"--json", "library", "show", "2"});
  EXPECT_EQ(show.out.rfind("{\"id\":2,\"kind\":\"style\",\"name\":\"Style 06\",\"blocks\":2,\"sources\":1,"
                           "\"sourceList\":[{\"path\":\"" + backup + "\",\"slot\":6,", 0), 0u)
      << show.out;
  // The song has no name: the text lines say so, the JSON keeps the name as stored.
  EXPECT_EQ(list.out.rfind("[{\"id\":1,\"kind\":\"song\",\"name\":\"        \",\"blocks\":14,", 0), 0u) << list.out;
  CProcessResult named = Cli({"library", "show", "1"});
  EXPECT_NE(named.out.find("\nname     (no name)\n"), std::string::npos) << named.out;
}

TEST_F(LibraryCommand, ASongOfTwoBackupsInOtherSlotsIsOneItemWithTwoSources) {
  const std::string a = folder.Write("a.blk", BackupImage());
  sim::CLumo8Memory moved;
  const sim::CLumo8Memory original = BackupMemory();
  for (auto block : original.Blocks({sim::EItemKind::Song, 3})) {
    ReaddressBlock(block.data(), 16);
    moved.AppendBlock({sim::EItemKind::Song, 16}, block);
  }
  const std::string b = folder.Write("b.blk", moved.SaveBulkFile());
  ASSERT_EQ(Cli({"library", "add", a}).exitCode, 0);
  CProcessResult add = Cli({"library", "add", b});
  ASSERT_EQ(add.exitCode, 0) << add.err;
  EXPECT_EQ(add.out, "already  song       1  (no name)    14 blocks  from " + b + " song 17\n0 new, 1 already in the library\n");

  CProcessResult show = Cli({"library", "show", "1"});
  ASSERT_EQ(show.exitCode, 0) << show.err;
  EXPECT_NE(show.out.find("sources  2\n  " + a + " song 4, file of "), std::string::npos) << show.out;
  EXPECT_NE(show.out.find("\n  " + b + " song 17, file of "), std::string::npos) << show.out;

  CProcessResult list = Cli({"library", "list", "--kind", "song"});
  ASSERT_EQ(list.exitCode, 0) << list.err;
  EXPECT_EQ(list.out.rfind("     1  song   (no name)    14 blocks    2 sources  " + b + " song 17, added ", 0), 0u)
      << list.out;
  EXPECT_EQ(list.out.find("style"), std::string::npos);
}

TEST_F(LibraryCommand, ABuildEqualsTheBackupsItCameFromAndPassesVerify) {
  const std::string a = folder.Write("a.blk", BackupImage());
  ASSERT_EQ(Cli({"library", "add", a}).exitCode, 0);
  const std::string built = folder / "built.blk";
  CProcessResult build = Cli({"library", "build", built, "--song", "4=1", "--style", "6=2", "--system-from", a});
  ASSERT_EQ(build.exitCode, 0) << build.err;
  EXPECT_EQ(build.out, "The LUMO bulk file has been created.\n");
  CProcessResult diff = Cli({"diff", a, built});
  EXPECT_EQ(diff.exitCode, 0) << diff.out;
  EXPECT_EQ(Bytes(built), BackupImage());
  CProcessResult verify = Cli({"verify", built});
  EXPECT_EQ(verify.exitCode, 0) << verify.out;

  // Elsewhere in the memory, the same items with the device's names for the new slots.
  const std::string moved = folder / "moved.blk";
  ASSERT_EQ(Cli({"library", "build", moved, "--song", "1=1", "--style", "64=2"}).exitCode, 0);
  CProcessResult list = Cli({"list", moved});
  EXPECT_NE(list.out.find("song01              1.4%"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("ptrn64  Style 64    0.2%"), std::string::npos) << list.out;
  EXPECT_EQ(Cli({"verify", moved}).exitCode, 0);
  EXPECT_EQ(ItemBlocks(Bytes(moved), 0x01, 0), [] {
    auto blocks = ItemBlocks(BackupImage(), 0x01, 3);
    for (auto& block : blocks) ReaddressBlock(block.data(), 0);
    return blocks;
  }());
}

TEST_F(LibraryCommand, ABuildOverTheMemorySizeIsRefusedSayingByHowMuch) {
  const std::string a = folder.Write("a.blk", MadeUpBackup(0, 600, 1));
  const std::string b = folder.Write("b.blk", MadeUpBackup(0, 500, 2));
  ASSERT_EQ(Cli({"library", "add", a, b}).exitCode, 0);
  const std::string built = folder / "built.blk";
  CProcessResult build = Cli({"library", "build", built, "--song", "1=1", "--song", "2=2"});
  EXPECT_EQ(build.exitCode, 1);
  EXPECT_EQ(build.err,
            "lumodesk-cli: The songs and styles take 1100 blocks, 100 more than the LUMO8's memory of 1000 blocks.\n");
  EXPECT_FALSE(std::filesystem::exists(built));

  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string err;
  } cases[] = {
      {{"--style", "1=1"}, 1, "lumodesk-cli: item 1 is a song, not a style.\n"},
      {{"--song", "1=9"}, 1, "lumodesk-cli: There is no item 9 in the library.\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"library", "build", built};
    args.insert(args.end(), c.args.begin(), c.args.end());
    CProcessResult run = Cli(args);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.err;
    EXPECT_EQ(run.err, c.err);
  }
}

TEST_F(LibraryCommand, ExportsASongAsTheSameMidiFileAsItsBackupAndAnyItemAsNumberOne) {
  const std::string a = folder.Write("a.blk", BackupImage());
  ASSERT_EQ(Cli({"library", "add", a}).exitCode, 0);
  CProcessResult exported = Cli({"library", "export", "1", folder / "song.mid", "--kq-header"});
  ASSERT_EQ(exported.exitCode, 0) << exported.err;
  EXPECT_EQ(exported.out, "The Standard MIDI File has been created.\n");
  ASSERT_EQ(Cli({"blk2smf", a, "4", folder / "direct.mid", "--kq-header"}).exitCode, 0);
  EXPECT_EQ(Bytes(folder / "song.mid"), Bytes(folder / "direct.mid"));

  ASSERT_EQ(Cli({"library", "export", "2", folder / "style.blk"}).exitCode, 0);
  auto expected = ItemBlocks(BackupImage(), 0x02, 5);
  for (auto& block : expected) ReaddressBlock(block.data(), 0);
  EXPECT_EQ(ItemBlocks(Bytes(folder / "style.blk"), 0x02, 0), expected);
  EXPECT_EQ(Cli({"verify", folder / "style.blk"}).exitCode, 0);

  CProcessResult style = Cli({"library", "export", "2", folder / "style.mid"});
  EXPECT_EQ(style.exitCode, 1);
  EXPECT_EQ(style.err, "lumodesk-cli: item 2 is a style; only songs become MIDI files.\n");
}

TEST_F(LibraryCommand, OutputsAreReplacedOnlyWhenConfirmedAndNeverTheLibraryOrTheInput) {
  const std::string a = folder.Write("a.blk", BackupImage());
  ASSERT_EQ(Cli({"library", "add", a}).exitCode, 0);
  const std::vector<uint8_t> old{'o', 'l', 'd'};
  const std::string existing = folder.Write("song.mid", old);
  struct Case {
    std::vector<std::string> args;
    std::string err;
  } refused[] = {
      {{"library", "export", "1", existing}, "lumodesk-cli: Not confirmed; nothing was changed. Add --yes to confirm.\n"},
      {{"library", "build", existing, "--song", "1=1"},
       "lumodesk-cli: Not confirmed; nothing was changed. Add --yes to confirm.\n"},
      {{"--yes", "library", "export", "2", Library()}, "lumodesk-cli: " + Library() + " is the input file; nothing was written.\n"},
      {{"--yes", "library", "build", a, "--song", "4=1", "--system-from", a},
       "lumodesk-cli: " + a + " is the input file; nothing was written.\n"},
  };
  for (const Case& c : refused) {
    CProcessResult run = Cli(c.args);
    EXPECT_EQ(run.exitCode, 1) << c.err;
    EXPECT_EQ(run.err, c.err);
  }
  EXPECT_EQ(Bytes(existing), old);
  EXPECT_EQ(Bytes(a), BackupImage());
  CProcessResult confirmed = Cli({"--yes", "library", "export", "1", existing});
  EXPECT_EQ(confirmed.exitCode, 0) << confirmed.err;
  EXPECT_NE(Bytes(existing), old);
}

TEST_F(LibraryCommand, RemoveTakesTheItemAndSaysWhenThereIsNone) {
  ASSERT_EQ(Cli({"library", "add", folder.Write("a.blk", BackupImage())}).exitCode, 0);
  CProcessResult removed = Cli({"library", "remove", "1"});
  EXPECT_EQ(removed.exitCode, 0) << removed.err;
  EXPECT_EQ(removed.out, "removed item 1\n");
  CProcessResult again = Cli({"library", "remove", "1"});
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_EQ(again.err, "lumodesk-cli: There is no item 1 in the library.\n");
  CProcessResult list = Cli({"library", "list"});
  EXPECT_EQ(list.out.find("song"), std::string::npos) << list.out;
}

TEST_F(LibraryCommand, FourProcessesAddingAtOnceAllLand) {
  std::vector<std::string> files;
  for (int i = 0; i < 4; ++i) {
    sim::CLumo8Memory memory;
    for (int song = 0; song < 20; ++song) AddMadeUpSong(memory, song, 10, i * 20 + song);
    AddMadeUpSong(memory, 19, 0, 0);
    files.push_back(folder.Write("backup" + std::to_string(i) + ".blk", memory.SaveBulkFile()));
  }
  // Each process adds its own backup and the one shared by all.
  const std::string shared = folder.Write("shared.blk", MadeUpBackup(0, 5, 200));
  std::vector<CProcessResult> results(4);
  std::vector<std::thread> runs;
  for (int i = 0; i < 4; ++i)
    runs.emplace_back([&, i] { results[static_cast<size_t>(i)] = Cli({"library", "add", files[static_cast<size_t>(i)], shared}); });
  for (auto& run : runs) run.join();
  // The shared song is new to exactly one of them, and already there for the others.
  int sharedNew = 0;
  for (const CProcessResult& result : results) {
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const size_t line = result.out.rfind('\n', result.out.find("from " + shared));
    sharedNew += result.out.compare(line + 1, 3, "new") == 0;
  }
  EXPECT_EQ(sharedNew, 1);
  CProcessResult list = Cli({"--json", "library", "list"});
  ASSERT_EQ(list.exitCode, 0) << list.err;
  size_t items = 0;
  for (size_t at = 0; (at = list.out.find("{\"id\":", at)) != std::string::npos; ++at) ++items;
  EXPECT_EQ(items, 4u * 20u + 1u) << list.out;
  CProcessResult sharedItem = Cli({"library", "list", "--search", "shared"});
  EXPECT_NE(sharedItem.out.find("    1 source   " + shared + " song 1"), std::string::npos) << sharedItem.out;
}

TEST_F(LibraryCommand, AnAddKilledHalfwayKeepsEveryFileItCommittedWholeAndNothingOfTheRest) {
  std::vector<std::string> files;
  for (int i = 0; i < 60; ++i) {
    sim::CLumo8Memory memory;
    for (int song = 0; song < 10; ++song) AddMadeUpSong(memory, song, 40, i * 10 + song);
    files.push_back(folder.Write("backup" + std::to_string(i) + ".blk", memory.SaveBulkFile()));
  }
  std::vector<std::string> args{"library", "add"};
  args.insert(args.end(), files.begin(), files.end());
  // Killed (SIGKILL) after a moment, somewhere among the files.
  const CProcessResult killed =
      RunProcess(std::string(LUMO_BIN_DIR) + "/lumodesk-cli", args, {{"LUMODESK_LIBRARY", Library()}}, 150);
  CProcessResult list = Cli({"--json", "library", "list"});
  ASSERT_EQ(list.exitCode, 0) << list.err;
  for (const std::string& file : files) {
    size_t songs = 0;
    for (size_t at = 0; (at = list.out.find("\"path\":\"" + file + "\"", at)) != std::string::npos; ++at) ++songs;
    EXPECT_TRUE(songs == 0 || songs == 10) << file << ": " << songs << " of its 10 songs";
  }
  RecordProperty("killed", killed.exitCode == -1 ? "yes" : "no");
  // What was left out comes in with the next add, and nothing twice.
  CProcessResult again = Cli(args);
  ASSERT_EQ(again.exitCode, 0) << again.err << " (the first run ended with " << killed.exitCode << ")";
  list = Cli({"--json", "library", "list"});
  size_t items = 0;
  for (size_t at = 0; (at = list.out.find("{\"id\":", at)) != std::string::npos; ++at) ++items;
  EXPECT_EQ(items, 600u);
}

TEST_F(LibraryCommand, AForeignFileAtTheLibraryPathIsRefusedAndLeftAsItWas) {
  const std::vector<uint8_t> notes(4096, 'n');
  folder.Write("library.sqlite", notes);
  CProcessResult add = Cli({"library", "add", folder.Write("a.blk", BackupImage())});
  EXPECT_EQ(add.exitCode, 1);
  EXPECT_EQ(add.err, "lumodesk-cli: The file " + Library() + " is not a LUMO DATA DESK library; it was left as it is.\n");
  EXPECT_EQ(Bytes(Library()), notes);
  EXPECT_EQ(Cli({"library", "list"}).exitCode, 1);
  EXPECT_EQ(Bytes(Library()), notes);
}

TEST_F(LibraryCommand, AddsAMidiFileAsSmf2blkEncodesItWithItsReport) {
  const std::string midi = std::string(LUMO_FIXTURES_DIR) + "/app/smf1002.mid";
  CProcessResult add = Cli({"library", "add", "--report", midi});
  ASSERT_EQ(add.exitCode, 0) << add.err;
  EXPECT_NE(add.out.find("new      song       1  (no name)    14 blocks  from " + midi + "\n"), std::string::npos) << add.out;
  EXPECT_NE(add.out.find("report: "), std::string::npos) << add.out;
  // The same song as smf2blk makes it, so that bulk file brings nothing new.
  ASSERT_EQ(Cli({"smf2blk", midi, "3", folder / "song.blk"}).exitCode, 0);
  CProcessResult again = Cli({"library", "add", folder / "song.blk"});
  EXPECT_EQ(again.out, "already  song       1  (no name)    14 blocks  from " + folder / "song.blk" + " song 3\n0 new, 1 already in the library\n");

  CProcessResult missing = Cli({"library", "add", folder / "missing.mid"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.err, "lumodesk-cli: " + folder / "missing.mid" + ": Can't open the file.\n");
}

}  // namespace
