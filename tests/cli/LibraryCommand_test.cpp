// lumodesk-cli library ... without the device, as owners run it on their backups.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <thread>

#include "BackupImages.h"
#include "BulkFileBytes.h"
#include "ChildProcess.h"
#include "CliRunner.h"
#include "DataBlock.h"
#include "LibraryBackups.h"
#include "TempFolder.h"

namespace {

// Gives each test a temporary folder with a library of its own. The path goes to the program in
// LUMODESK_LIBRARY, so the library of whoever runs the tests is not touched. Nothing creates the
// library file beforehand; the first command that needs it does.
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
  // The backup holds song 4 with 14 blocks and style 6 with 2. They become items 1 and 2, the ids
  // the other tests rely on; the system blocks become no items.
  EXPECT_EQ(first.out,
            "new      song       1  (none)      14 blocks  from " + backup + " song 4\n"
            "new      style      2  Style 06     2 blocks  from " + backup + " style 6\n"
            "2 new, 0 already in the library\n");
  CProcessResult second = Cli({"library", "add", backup});
  ASSERT_EQ(second.exitCode, 0) << second.err;
  // The same file brings the same content from the same place, so both items are found again under
  // their old ids.
  EXPECT_EQ(second.out,
            "already  song       1  (none)      14 blocks  from " + backup + " song 4\n"
            "already  style      2  Style 06     2 blocks  from " + backup + " style 6\n"
            "0 new, 2 already in the library\n");
  CProcessResult list = Cli({"--json", "library", "list"});
  ASSERT_EQ(list.exitCode, 0) << list.err;
  // A second add from the same path must not count as a second source either.
  EXPECT_EQ(list.out.find("\"sources\":2"), std::string::npos) << list.out;
  CProcessResult json = Cli({"--json", "library", "add", backup});
  // Searching backwards from position 0 can match only at the start, so a result of 0 means that
  // the output begins with this text. The same check is used throughout this file.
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
  EXPECT_NE(named.out.find("\nname     (none)\n"), std::string::npos) << named.out;
}

TEST_F(LibraryCommand, ASongOfTwoBackupsInOtherSlotsIsOneItemWithTwoSources) {
  const std::string a = folder.Write("a.blk", BackupImage());
  sim::CLumo8Memory moved;
  const sim::CLumo8Memory original = BackupMemory();
  // The loop variable is a copy, so giving it a new address leaves the original memory unchanged.
  // Index 16 is song 17.
  for (auto block : original.Blocks({sim::EItemKind::Song, 3})) {
    ReaddressBlock(block.data(), 16);
    moved.AppendBlock({sim::EItemKind::Song, 16}, block);
  }
  const std::string b = folder.Write("b.blk", moved.SaveBulkFile());
  ASSERT_EQ(Cli({"library", "add", a}).exitCode, 0);
  CProcessResult add = Cli({"library", "add", b});
  ASSERT_EQ(add.exitCode, 0) << add.err;
  // The slot is part of each block's address, yet the song is recognised in its new slot. The
  // comparison of items therefore has to leave the address out.
  EXPECT_EQ(add.out, "already  song       1  (none)      14 blocks  from " + b + " song 17\n0 new, 1 already in the library\n");

  CProcessResult show = Cli({"library", "show", "1"});
  ASSERT_EQ(show.exitCode, 0) << show.err;
  // Sources are listed in the order in which they were added, each with the slot the song had in
  // that file.
  EXPECT_NE(show.out.find("sources  2\n  " + a + " song 4, file of "), std::string::npos) << show.out;
  EXPECT_NE(show.out.find("\n  " + b + " song 17, file of "), std::string::npos) << show.out;

  CProcessResult list = Cli({"library", "list", "--kind", "song"});
  ASSERT_EQ(list.exitCode, 0) << list.err;
  // The list has room for one source per item and names the one added last, here song 17 of the
  // second backup.
  EXPECT_EQ(list.out.rfind("     1  song   (none)      14 blocks    2 sources  " + b + " song 17, added ", 0), 0u)
      << list.out;
  EXPECT_EQ(list.out.find("style"), std::string::npos);
}

TEST_F(LibraryCommand, ABuildEqualsTheBackupsItCameFromAndPassesVerify) {
  const std::string a = folder.Write("a.blk", BackupImage());
  ASSERT_EQ(Cli({"library", "add", a}).exitCode, 0);
  const std::string built = folder / "built.blk";
  // A choice reads slot=item: item 1 goes to song 4 and item 2 to style 6, where they came from.
  // With the system blocks taken from the same backup, the result must equal it byte for byte.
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
  // The share is taken from the memory of 1000 blocks: 14 blocks are 1.4% and 2 blocks are 0.2%.
  // The style's name follows its new slot, from "Style 06" to "Style 64".
  EXPECT_NE(list.out.find("song01              1.4%"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("ptrn64  Style 64    0.2%"), std::string::npos) << list.out;
  EXPECT_EQ(Cli({"verify", moved}).exitCode, 0);
  // The expected blocks are those of song 4 (index 3), readdressed to index 0, so nothing but what
  // the readdressing changes may differ.
  EXPECT_EQ(ItemBlocks(Bytes(moved), 0x01, 0), [] {
    auto blocks = ItemBlocks(BackupImage(), 0x01, 3);
    for (auto& block : blocks) ReaddressBlock(block.data(), 0);
    return blocks;
  }());
}

TEST_F(LibraryCommand, ABuildOverTheMemorySizeIsRefusedSayingByHowMuch) {
  // The songs of 600 and 500 blocks become items 1 and 2. Each fits into the memory alone, but
  // together they take 1100 blocks, 100 too many.
  const std::string a = folder.Write("a.blk", MadeUpBackup(0, 600, 1));
  const std::string b = folder.Write("b.blk", MadeUpBackup(0, 500, 2));
  ASSERT_EQ(Cli({"library", "add", a, b}).exitCode, 0);
  const std::string built = folder / "built.blk";
  CProcessResult build = Cli({"library", "build", built, "--song", "1=1", "--song", "2=2"});
  EXPECT_EQ(build.exitCode, 1);
  EXPECT_EQ(build.err,
            "lumodesk-cli: The songs and styles take 1100 blocks, 100 more than the LUMO8's memory of 1000 blocks.\n");
  // The size has to be checked before the output is created, or a refused build would leave a file
  // behind.
  EXPECT_FALSE(std::filesystem::exists(built));

  // An item of the wrong kind and an unknown id are errors about the library's contents, so they
  // end in 1 and not in the 2 of a wrong command line.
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
  // The file name's ending selects the format: ".mid" gives a MIDI file and ".blk" a bulk file.
  CProcessResult exported = Cli({"library", "export", "1", folder / "song.mid", "--kq-header"});
  ASSERT_EQ(exported.exitCode, 0) << exported.err;
  EXPECT_EQ(exported.out, "The Standard MIDI File has been created.\n");
  ASSERT_EQ(Cli({"blk2smf", a, "4", folder / "direct.mid", "--kq-header"}).exitCode, 0);
  // The direct conversion names slot 4 of the backup while the export names item 1, so equal bytes
  // show that storing the song lost nothing the conversion needs.
  EXPECT_EQ(Bytes(folder / "song.mid"), Bytes(folder / "direct.mid"));

  ASSERT_EQ(Cli({"library", "export", "2", folder / "style.blk"}).exitCode, 0);
  auto expected = ItemBlocks(BackupImage(), 0x02, 5);
  // A bulk export puts its item into the first slot, so style 6 (index 5) is expected at index 0.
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
    // The first two cases lack --yes. The other two have it and are still refused, because their
    // output is a file the command reads: the library itself, or the backup that gives the system
    // blocks.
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
  // Checked before the confirmed export below, which does replace this file.
  EXPECT_EQ(Bytes(existing), old);
  EXPECT_EQ(Bytes(a), BackupImage());
  CProcessResult confirmed = Cli({"--yes", "library", "export", "1", existing});
  EXPECT_EQ(confirmed.exitCode, 0) << confirmed.err;
  EXPECT_NE(Bytes(existing), old);
}

TEST_F(LibraryCommand, RemoveTakesTheItemOnlyWhenConfirmedAndSaysWhenThereIsNone) {
  ASSERT_EQ(Cli({"library", "add", folder.Write("a.blk", BackupImage())}).exitCode, 0);
  const std::vector<uint8_t> before = Bytes(Library());
  // No terminal to ask on: nothing without --yes.
  CProcessResult unasked = Cli({"library", "remove", "1"});
  EXPECT_EQ(unasked.exitCode, 1);
  EXPECT_EQ(unasked.err, "lumodesk-cli: Not confirmed; nothing was changed. Add --yes to confirm.\n");
  EXPECT_EQ(unasked.out, "");
  // Comparing the whole library file shows that asking for a removal without confirming it changes
  // no byte, not just that the item is still listed.
  EXPECT_EQ(Bytes(Library()), before);
  CProcessResult removed = Cli({"--yes", "library", "remove", "1"});
  EXPECT_EQ(removed.exitCode, 0) << removed.err;
  EXPECT_EQ(removed.out, "removed item 1\n");
  // Removing the same id again is an error and not a silent success, so a script notices a wrong
  // number.
  CProcessResult again = Cli({"--yes", "library", "remove", "1"});
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_EQ(again.err, "lumodesk-cli: There is no item 1 in the library.\n");
  CProcessResult list = Cli({"library", "list"});
  EXPECT_EQ(list.out.find("song"), std::string::npos) << list.out;
}

// On a terminal (script(1) gives it one) the question names the item and its sources.
TEST_F(LibraryCommand, RemoveAsksOnATerminalNamingTheItemAndItsSources) {
  const std::string a = folder.Write("a.blk", BackupImage());
  ASSERT_EQ(Cli({"library", "add", a}).exitCode, 0);
  // The second backup has the same contents under another path, which gives each item two sources
  // for the question to name.
  ASSERT_EQ(Cli({"library", "add", folder.Write("b.blk", BackupImage())}).exitCode, 0);
  // The command is quoted twice, once for its paths and once as a whole for script. The option -e
  // passes on the program's exit code, and /dev/null takes the transcript. The answer becomes part
  // of a printf format between single quotes, so it must hold no quote or percent sign.
  auto onTerminal = [&](const std::string& answer) {
    const std::string command = "LUMODESK_LIBRARY=" + ShellQuoted(Library()) + " " +
                                ShellQuoted(std::string(LUMO_BIN_DIR) + "/lumodesk-cli") + " library remove 2";
    return RunProcess("/bin/sh", {"-c", "printf '" + answer + "\\n' | script -qec " + ShellQuoted(command) + " /dev/null"},
                      {});
  };
  CProcessResult no = onTerminal("no");
  // A terminal joins both output streams, so the question and the result are looked for in the
  // same text.
  EXPECT_NE(no.out.find("Remove item 2 \"Style 06\" (style, 2 sources) from the library? Type \"yes\" to go on: "),
            std::string::npos)
      << no.out;
  EXPECT_EQ(no.exitCode, 1) << no.out;
  // The item still being there after "no" also lets the second run ask about it again.
  EXPECT_EQ(Cli({"library", "show", "2"}).exitCode, 0);
  CProcessResult yes = onTerminal("yes");
  EXPECT_EQ(yes.exitCode, 0) << yes.out;
  EXPECT_NE(yes.out.find("removed item 2"), std::string::npos) << yes.out;
  EXPECT_EQ(Cli({"library", "show", "2"}).exitCode, 1);
}

// The record offset of an item's first block in a bulk file.
size_t FirstRecordOf(const std::vector<uint8_t>& bulk, uint8_t addressHigh, uint8_t item) {
  for (size_t at = 1376; at + 208 <= bulk.size(); at += 208) {
    if (bulk[at] == 0xF0 && bulk[at + 6] == addressHigh && bulk[at + 7] == item) return at;
  }
  ADD_FAILURE() << "no record of " << int(addressHigh) << "/" << int(item);
  return 0;
}

TEST_F(LibraryCommand, AddLeavesOutEveryDamagedItemNamingItAndAddsTheRest) {
  const std::vector<uint8_t> backup = BackupImage();
  const size_t style = FirstRecordOf(backup, 0x02, 5);
  // In this backup the song's blocks stand directly before the style's. With 14 of them the last
  // is at 1376 + 13 * 208 = 4080 and the style begins at 4288.
  const size_t lastSongBlock = style - 208;
  // Each case changes a fresh copy of the backup. An empty `added` means that no item survives the
  // damage; otherwise it is the one kind that must still get in.
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
    std::vector<std::string> errors;  // after "lumodesk-cli: FILE: "
    std::string added;                // the "new" lines' kinds
  } cases[] = {
      {"cut inside the song's last block",
       [&](std::vector<uint8_t>& bytes) { bytes.resize(lastSongBlock + 100); },
       {"song 4 \"(none)\" was not added: record 14 (offset " + std::to_string(lastSongBlock) +
            "): the file ends inside this record: 100 of 208 bytes (and 2 more findings)",
        "style 6 \"Style 06\" was not added: offset 416: ptrn06 \"Style 06\": the list counts 2 blocks, the file holds 0"},
       ""},
      {"a style block's checksum wrong",
       [&](std::vector<uint8_t>& bytes) { bytes[style + 156] ^= 0x01; },
       {"style 6 \"Style 06\" was not added: record 15 (offset " + std::to_string(style) + "): checksum "},
       "song"},
      {"the song's list entry counting one block more",
       [&](std::vector<uint8_t>& bytes) { bytes[3 * 16 + 9] += 1; },
       {"song 4 \"(none)\" was not added: offset 48: song04 \"        \": the list counts 15 blocks, the file holds 14"},
       "style"},
      {"a song block broken off before its F7",
       [&](std::vector<uint8_t>& bytes) { bytes[lastSongBlock + 60] = 0x90; },
       {"song 4 \"(none)\" was not added: record 14 (offset " + std::to_string(lastSongBlock) +
        "): the message is broken off by 0x90 at byte 60 before its F7"},
       "style"},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Starting without a library makes each case's counts and list lines independent of the cases
    // before it.
    std::filesystem::remove(Library());
    std::vector<uint8_t> bytes = backup;
    c.damage(bytes);
    const std::string file = folder.Write("damaged" + std::to_string(n++) + ".blk", bytes);
    CProcessResult add = Cli({"library", "add", file});
    EXPECT_EQ(add.exitCode, 1) << c.what;
    std::string expected;
    for (const std::string& error : c.errors) expected += "lumodesk-cli: " + file + ": " + error + "\n";
    // A single error is compared by its beginning, since some texts here stop short, as at
    // "checksum ". The line count then makes sure that no second error follows. The case with two
    // errors gives them in full and is compared exactly.
    if (c.errors.size() == 1) {
      EXPECT_EQ(add.err.rfind("lumodesk-cli: " + file + ": " + c.errors[0], 0), 0u) << c.what << "\n" << add.err;
      EXPECT_EQ(std::count(add.err.begin(), add.err.end(), '\n'), 1) << c.what << "\n" << add.err;
    } else {
      EXPECT_EQ(add.err, expected) << c.what;
    }
    CProcessResult list = Cli({"library", "list"});
    if (c.added.empty()) {
      EXPECT_EQ(list.out, "") << c.what;
      EXPECT_EQ(add.out, "0 new, 0 already in the library\n") << c.what;
    } else {
      EXPECT_NE(add.out.find("new      " + c.added), std::string::npos) << c.what << "\n" << add.out;
      // The other kind must not be reported as new: one damaged item is left out alone, neither
      // taking the whole one with it nor slipping in beside it.
      EXPECT_EQ(add.out.find("new      " + std::string(c.added == "song" ? "style" : "song")), std::string::npos)
          << c.what << "\n" << add.out;
      EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 1) << c.what << "\n" << list.out;
      EXPECT_NE(list.out.find("  " + c.added), std::string::npos) << c.what << "\n" << list.out;
    }
  }
  // The JSON names the refused ones too.
  CProcessResult json = Cli({"--json", "library", "add", folder / "damaged1.blk"});
  EXPECT_NE(json.out.find("\"refused\":[{\"kind\":\"style\",\"slot\":6,\"name\":\"Style 06\",\"reason\":\"record 15"),
            std::string::npos)
      << json.out;
}

// An item as an older version stored it from a cut backup: its last block cut short.
void StoreCutSongAsAnOlderVersionDid(const std::string& library) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(library.c_str(), &db), SQLITE_OK);
  std::vector<uint8_t> data;
  for (auto block : ItemBlocks(MadeUpBackup(0, 3, 77), 0x01, 0)) {
    // Each block is stored behind a byte with its length. Two whole blocks take 2 * 159 = 318
    // bytes, so the limit of 300 is passed just before the third, which is cut to 100 bytes.
    if (data.size() > 300) block.resize(100);
    data.push_back(static_cast<uint8_t>(block.size()));
    data.insert(data.end(), block.begin(), block.end());
  }
  sqlite3_stmt* insert = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db,
                               "INSERT INTO items (kind, hash, name, blocks, data) VALUES ('song', 'cut', 'CUTSONG ', 3, ?1)",
                               -1, &insert, nullptr),
            SQLITE_OK);
  // SQLITE_STATIC makes SQLite use the vector's memory without a copy, so `data` must stay alive
  // and unchanged until the statement has run.
  sqlite3_bind_blob(insert, 1, data.data(), static_cast<int>(data.size()), SQLITE_STATIC);
  EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
  sqlite3_finalize(insert);
  sqlite3_close(db);
}

TEST_F(LibraryCommand, ADamagedItemOfAnOlderLibraryIsMarkedNeverWrittenOutAndCheckRemovesIt) {
  const std::string a = folder.Write("a.blk", BackupImage());
  ASSERT_EQ(Cli({"library", "add", a}).exitCode, 0);
  // The backup took the ids 1 and 2, so the damaged song becomes item 3.
  StoreCutSongAsAnOlderVersionDid(Library());
  const std::string damage = "block 3 of 3: the block ends after 100 of 158 bytes";
  CProcessResult list = Cli({"library", "list"});
  EXPECT_EQ(list.exitCode, 0) << list.err;
  // The row was stored without a time or a source, hence the date of 1970, the 0 sources and the
  // empty place before the comma.
  EXPECT_NE(list.out.find("     3  song   CUTSONG      3 blocks    0 sources  , added 1970-01-01 00:00 UTC; damaged: " +
                          damage + "\n"),
            std::string::npos)
      << list.out;
  // The first and the last mention are at the same position, so there is exactly one; items 1 and
  // 2 are not marked.
  EXPECT_EQ(list.out.find("; damaged"), list.out.rfind("; damaged")) << "only item 3 is damaged:\n" << list.out;

  // Nothing made of it: each refusal names it, and the existing output stays as it was.
  const std::string existing = folder.WriteText("existing.blk", "old");
  const std::string refusal = "lumodesk-cli: item 3 \"CUTSONG\" is damaged (" + damage + ") and cannot be used.\n";
  // The build also names the whole item 1, yet one damaged item is enough to refuse all of it. The
  // outputs are partly an existing file and partly new ones, to see that neither kind is touched.
  const std::vector<std::vector<std::string>> uses = {
      {"--yes", "library", "export", "3", existing},
      {"--yes", "library", "export", "3", folder / "song.mid"},
      {"--yes", "library", "build", existing, "--song", "1=1", "--song", "2=3"},
      {"--yes", "library", "preview", "3", folder / "song.png"},
      {"--yes", "library", "send", "3", "--to", "5"},  // refused before any port is opened
  };
  for (const auto& use : uses) {
    CProcessResult run = Cli(use);
    EXPECT_EQ(run.exitCode, 1) << use[2];
    EXPECT_EQ(run.err, refusal) << use[2];
  }
  EXPECT_EQ(Bytes(existing), std::vector<uint8_t>({'o', 'l', 'd'}));
  EXPECT_FALSE(std::filesystem::exists(folder / "song.mid"));
  EXPECT_FALSE(std::filesystem::exists(folder / "song.png"));

  // Without --yes the check reports and ends in 1, so a script can tell that damage was found.
  // With --yes it removes the item and ends in 0, and a further check finds nothing.
  CProcessResult check = Cli({"library", "check"});
  EXPECT_EQ(check.exitCode, 1);
  EXPECT_EQ(check.out, "     3  song   CUTSONG   " + damage + "\n1 damaged item; library check --yes removes them\n");
  CProcessResult removed = Cli({"--yes", "library", "check"});
  EXPECT_EQ(removed.exitCode, 0) << removed.err;
  EXPECT_EQ(removed.out, "     3  song   CUTSONG   " + damage + "\n1 damaged item\nremoved item 3\n");
  CProcessResult clean = Cli({"library", "check"});
  EXPECT_EQ(clean.exitCode, 0);
  EXPECT_EQ(clean.out, "no damaged items\n");
  EXPECT_EQ(Cli({"library", "show", "1"}).exitCode, 0);
}

TEST_F(LibraryCommand, ABuildThatWouldNotPassVerifyWritesNothingAndSaysWhy) {
  const std::string a = folder.Write("a.blk", BackupImage());
  ASSERT_EQ(Cli({"library", "add", a}).exitCode, 0);
  // A backup whose first system block is no whole block: the memory would take it over.
  std::vector<uint8_t> system = BackupImage();
  const size_t first = FirstRecordOf(system, 0x03, 0);
  // Byte 156 is the checksum, directly before the closing F7, so flipping one bit makes the block
  // wrong without changing its length.
  system[first + 156] ^= 0x01;
  const std::string from = folder.Write("system.blk", system);
  const std::string existing = folder.WriteText("built.blk", "old");
  CProcessResult build = Cli({"--yes", "library", "build", existing, "--song", "1=1", "--system-from", from});
  EXPECT_EQ(build.exitCode, 1);
  // The record number is that of the file to be built and not of the source: the song fills
  // records 1 to 14, so the first system block would be record 15, at 1376 + 14 * 208 = 4288.
  EXPECT_EQ(build.err.rfind("lumodesk-cli: " + existing + " would not pass verify (record 15 (offset 4288): checksum ", 0), 0u)
      << build.err;
  EXPECT_NE(build.err.find("); nothing was written.\n"), std::string::npos) << build.err;
  EXPECT_EQ(build.out, "");
  EXPECT_EQ(Bytes(existing), std::vector<uint8_t>({'o', 'l', 'd'}));
  // The four entries are a.blk, system.blk, built.blk and the library.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 4) << "a stray temporary file";
}

TEST_F(LibraryCommand, ReplacingAnOutputKeepsItsPermissionBits) {
  ASSERT_EQ(Cli({"library", "add", folder.Write("a.blk", BackupImage())}).exitCode, 0);
  for (const mode_t mode : {0600, 0640, 0755}) {
    // The mode in the name is printed in decimal, so 0600 gives song384.mid; it just keeps the
    // names apart.
    const std::string out = folder.WriteText("song" + std::to_string(mode) + ".mid", "old");
    ASSERT_EQ(::chmod(out.c_str(), mode), 0);
    CProcessResult exported = Cli({"--yes", "library", "export", "1", out});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    struct stat status {};
    ASSERT_EQ(::stat(out.c_str(), &status), 0);
    // The mask removes the file type from st_mode and leaves the permission bits. An output
    // written as a new file and moved into place would lose these unless they are copied.
    EXPECT_EQ(status.st_mode & 07777, mode);
    EXPECT_NE(Bytes(out), std::vector<uint8_t>({'o', 'l', 'd'}));
  }
}

// Permissions hold nothing back from root: as root, the command runs as nobody.
CProcessResult RunAsUser(const std::vector<std::string>& args, const std::string& library) {
  std::vector<std::string> all = args;
  std::string program = std::string(LUMO_BIN_DIR) + "/lumodesk-cli";
  if (::geteuid() == 0) {
    // The options go in front with the program behind them, so setpriv runs the program with the
    // remaining arguments. Clearing the groups matters because root's extra groups could still
    // grant access.
    all.insert(all.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", program});
    program = "/usr/bin/setpriv";
  }
  return RunProcess(program, all, {{"LUMODESK_LIBRARY", library}});
}

TEST_F(LibraryCommand, AReadOnlyLibraryIsReadAndOnlyAChangeSaysItIsReadOnly) {
  // The user nobody has to get through this folder to the libraries and the backup in it.
  ASSERT_EQ(::chmod(folder.Path().c_str(), 0755), 0);
  const std::string backup = folder.Write("a.blk", BackupImage());
  struct Case {
    const char* what;
    mode_t folderMode, fileMode;
  } cases[] = {{"a folder the user cannot write", 0555, 0644}, {"a file the user cannot write", 0777, 0444}};
  for (const Case& c : cases) {
    const std::filesystem::path place = folder / c.what;
    const std::string library = place / "library.sqlite";
    // The library is made while everything is still writable, and the program creates the folder
    // on the way. The permissions are taken away afterwards.
    ASSERT_EQ(RunProcess(std::string(LUMO_BIN_DIR) + "/lumodesk-cli", {"library", "add", backup},
                         {{"LUMODESK_LIBRARY", library}})
                  .exitCode,
              0);
    ASSERT_EQ(::chmod(library.c_str(), c.fileMode), 0);
    ASSERT_EQ(::chmod(place.c_str(), c.folderMode), 0);
    const std::vector<uint8_t> before = Bytes(library);
    CProcessResult list = RunAsUser({"library", "list"}, library);
    EXPECT_EQ(list.exitCode, 0) << c.what << ": " << list.err;
    EXPECT_NE(list.out.find("Style 06"), std::string::npos) << c.what << ": " << list.out;
    EXPECT_EQ(RunAsUser({"library", "show", "2"}, library).exitCode, 0) << c.what;
    // The export needs a place where nobody may write, which the test's folder is not. The process
    // id keeps parallel test runs apart.
    const std::string out = "/tmp/lumo-readonly-export-" + std::to_string(::getpid()) + ".mid";
    CProcessResult exported = RunAsUser({"library", "export", "1", out}, library);
    EXPECT_EQ(exported.exitCode, 0) << c.what << ": " << exported.err;
    std::filesystem::remove(out);
    const std::string readOnly = "The library is read-only: " + library + " (Permission denied).\n";
    CProcessResult add = RunAsUser({"library", "add", backup}, library);
    EXPECT_EQ(add.exitCode, 1) << c.what;
    // An add names the backup it was working on before the reason, while the removal below has no
    // such file to name.
    EXPECT_EQ(add.err, "lumodesk-cli: " + backup + ": " + readOnly) << c.what;
    CProcessResult remove = RunAsUser({"library", "remove", "1"}, library);
    EXPECT_EQ(remove.exitCode, 1) << c.what;
    EXPECT_EQ(remove.err, "lumodesk-cli: " + readOnly) << c.what;
    // Nothing beside it: no -wal or -shm that a writable open would later trip over.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(place)) names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"library.sqlite"}) << c.what;
    EXPECT_EQ(Bytes(library), before) << c.what;
    // The folder is made writable again, so the steps below and the final removal of the temporary
    // folder can change it.
    ASSERT_EQ(::chmod(place.c_str(), 0755), 0);
  }
  // A new library in a folder the user cannot write: the folder's own reason.
  const std::string unmade = folder / "a folder the user cannot write/new/library.sqlite";
  ASSERT_EQ(::chmod((folder / "a folder the user cannot write").c_str(), 0555), 0);
  CProcessResult made = RunAsUser({"library", "list"}, unmade);
  EXPECT_EQ(made.exitCode, 1);
  EXPECT_EQ(made.err, "lumodesk-cli: The library " + unmade + " could not be made (Permission denied).\n");
  ASSERT_EQ(::chmod((folder / "a folder the user cannot write").c_str(), 0755), 0);
  // One the user cannot even read is no one else's file: the reason is the system's.
  const std::string library = folder / "a file the user cannot write/library.sqlite";
  ASSERT_EQ(::chmod(library.c_str(), 0600), 0);
  CProcessResult list = RunAsUser({"library", "list"}, library);
  EXPECT_EQ(list.exitCode, 1);
  EXPECT_EQ(list.err, "lumodesk-cli: The library " + library + " could not be opened (Permission denied).\n");
  // The -wal and -shm an earlier version left with a write-protected library's mode, once the
  // library can be written again: they no longer stand in the way of a change.
  {
    const std::filesystem::path place = folder / "a file the user cannot write";
    const std::string library = place / "library.sqlite";
    ASSERT_EQ(::chmod(place.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(library.c_str(), 0644), 0);
    const std::string wal = folder.WriteText("a file the user cannot write/library.sqlite-wal", "");
    const std::string shm = folder.Write("a file the user cannot write/library.sqlite-shm", std::vector<uint8_t>(32768, 0));
    // Run as root, the test hands all three files to nobody, so the command owns them and can
    // write the library, while the two beside it get the mode 0444 afterwards.
    for (const std::string& path : {library, wal, shm}) {
      if (::geteuid() == 0) {
        ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
      }
    }
    ASSERT_EQ(::chmod(wal.c_str(), 0444), 0);
    ASSERT_EQ(::chmod(shm.c_str(), 0444), 0);
    // The folder is open to all, so the command can remove or replace the two write-protected
    // files even though it cannot write into them.
    CProcessResult removed = RunAsUser({"--yes", "library", "remove", "1"}, library);
    EXPECT_EQ(removed.exitCode, 0) << removed.err;
    EXPECT_EQ(removed.out, "removed item 1\n");
    ASSERT_EQ(::chmod(place.c_str(), 0755), 0);
  }
}

TEST_F(LibraryCommand, FourProcessesAddingAtOnceAllLand) {
  std::vector<std::string> files;
  for (int i = 0; i < 4; ++i) {
    sim::CLumo8Memory memory;
    // The last argument differs for each song, from 0 to 79 across the four backups, and the
    // shared song has 200, so none of them is taken for another.
    for (int song = 0; song < 20; ++song) AddMadeUpSong(memory, song, 10, i * 20 + song);
    AddMadeUpSong(memory, 19, 0, 0);
    files.push_back(folder.Write("backup" + std::to_string(i) + ".blk", memory.SaveBulkFile()));
  }
  // Each process adds its own backup and the one shared by all.
  const std::string shared = folder.Write("shared.blk", MadeUpBackup(0, 5, 200));
  // The results have their full size before the threads start and each thread writes its own
  // element, so no lock is needed and no element moves.
  std::vector<CProcessResult> results(4);
  std::vector<std::thread> runs;
  for (int i = 0; i < 4; ++i)
    runs.emplace_back([&, i] { results[static_cast<size_t>(i)] = Cli({"library", "add", files[static_cast<size_t>(i)], shared}); });
  for (auto& run : runs) run.join();
  // The shared song is new to exactly one of them, and already there for the others.
  int sharedNew = 0;
  for (const CProcessResult& result : results) {
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // Goes back from the shared file's path to the line break before it, so the comparison reads
    // the first word of that line, "new" or "already".
    const size_t line = result.out.rfind('\n', result.out.find("from " + shared));
    sharedNew += result.out.compare(line + 1, 3, "new") == 0;
  }
  EXPECT_EQ(sharedNew, 1);
  CProcessResult list = Cli({"--json", "library", "list"});
  ASSERT_EQ(list.exitCode, 0) << list.err;
  size_t items = 0;
  // Counts the items by the start of each JSON object. Moving on by one after a hit keeps the
  // search from finding the same one again.
  for (size_t at = 0; (at = list.out.find("{\"id\":", at)) != std::string::npos; ++at) ++items;
  // Four backups of 20 songs and the shared one make 81. Fewer would mean that one process
  // overwrote or lost another's items.
  EXPECT_EQ(items, 4u * 20u + 1u) << list.out;
  CProcessResult sharedItem = Cli({"library", "list", "--search", "shared"});
  // All four processes added the shared file from the same path, so it counts as one source.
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
    // Each song is listed with its file's path, so the path appears 10 times for a file added
    // completely and not at all for one that was not reached. A number between would mean that a
    // file is not committed as a whole.
    EXPECT_TRUE(songs == 0 || songs == 10) << file << ": " << songs << " of its 10 songs";
  }
  // The run may have finished before the kill. The test holds in both cases, so it just records
  // which one happened.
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
  // The path could hold someone's own file by mistake, so the program must not start a new library
  // over it.
  EXPECT_EQ(add.err, "lumodesk-cli: The file " + Library() + " is not a LUMO DATA DESK library; it was left as it is.\n");
  EXPECT_EQ(Bytes(Library()), notes);
  EXPECT_EQ(Cli({"library", "list"}).exitCode, 1);
  // The listing is followed by the same comparison, because merely opening a file as a database
  // could change it too.
  EXPECT_EQ(Bytes(Library()), notes);
}

TEST_F(LibraryCommand, AddsAMidiFileAsSmf2blkEncodesItWithItsReport) {
  const std::string midi = std::string(LUMO_FIXTURES_DIR) + "/app/smf1002.mid";
  CProcessResult add = Cli({"library", "add", "--report", midi});
  ASSERT_EQ(add.exitCode, 0) << add.err;
  // A MIDI file has no slots, so its source line ends with the path, without the song number that
  // a bulk file's line has.
  EXPECT_NE(add.out.find("new      song       1  (none)      14 blocks  from " + midi + "\n"), std::string::npos) << add.out;
  EXPECT_NE(add.out.find("report: "), std::string::npos) << add.out;
  // The same song as smf2blk makes it, so that bulk file brings nothing new.
  ASSERT_EQ(Cli({"smf2blk", midi, "3", folder / "song.blk"}).exitCode, 0);
  CProcessResult again = Cli({"library", "add", folder / "song.blk"});
  EXPECT_EQ(again.out, "already  song       1  (none)      14 blocks  from " + folder / "song.blk" + " song 3\n0 new, 1 already in the library\n");

  CProcessResult missing = Cli({"library", "add", folder / "missing.mid"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.out, "");  // no "0 new" when no file was added
  EXPECT_EQ(missing.err, "lumodesk-cli: " + folder / "missing.mid" + ": Can't open the file.\n");
}

}  // namespace
