// The library database: each item once by content, every source it was seen in, and files that
// are not ours left alone.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>

#include "BackupImages.h"
#include "BulkFileLayout.h"
#include "DataBlock.h"
#include "LibraryCandidates.h"
#include "PlatformFile.h"
#include "RecordingFrontEnd.h"
#include "SongLibrary.h"
#include "TempFolder.h"
#include "TinySong.h"

namespace {

// Gives the candidates of one image a shared path and the fixed file time 1000, which the
// two-source test later reads back from the database. The slot is not set here, since the source
// describes the whole file; it is filled in for each item found.
std::vector<CLibraryCandidate> Candidates(const std::vector<uint8_t>& bulk, const std::string& path) {
  CLibrarySource source;
  source.path = path;
  source.fileTime = 1000;
  return BulkFileCandidates(bulk, source);
}

// The backup with song 4 moved to song 11 and the style to style 30.
std::vector<uint8_t> MovedBackupImage() {
  // Slots are counted from zero in the memory image and from one in the library: index 3 is song
  // 4, index 10 is song 11, index 5 is "Style 06" and index 29 is style 30. A block carries its
  // own address, so a copy has to be readdressed before it is appended under the new index;
  // otherwise its bytes would still name the old slot.
  sim::CLumo8Memory original = BackupMemory();
  sim::CLumo8Memory moved;
  for (const auto& block : original.Blocks({sim::EItemKind::Song, 3})) {
    auto copy = block;
    ReaddressBlock(copy.data(), 10);
    EXPECT_TRUE(moved.AppendBlock({sim::EItemKind::Song, 10}, copy));
  }
  for (const auto& block : original.Blocks({sim::EItemKind::Style, 5})) {
    auto copy = block;
    ReaddressBlock(copy.data(), 29);
    EXPECT_TRUE(moved.AppendBlock({sim::EItemKind::Style, 29}, copy));
  }
  return moved.SaveBulkFile();
}

// Gives a test its own folder and a library that is not yet open. Opening is a separate step
// because some tests must first put files beside the library, or open the same path through other
// objects.
class SongLibraryTest : public ::testing::Test {
 protected:
  std::string LibraryPath() const { return folder / "library.sqlite"; }
  // Returns void because the fatal ASSERT macros compile only in functions that return nothing.
  void OpenLibrary() {
    std::string error;
    ASSERT_TRUE(library.Open(LibraryPath(), error)) << error;
  }
  // Uses EXPECT rather than ASSERT because it returns a value. The outcomes come back in the order
  // of the candidates, so for the backup image index 0 is the song and index 1 the style; several
  // tests rely on that.
  std::vector<CLibraryAddOutcome> Add(const std::vector<CLibraryCandidate>& candidates) {
    std::vector<CLibraryAddOutcome> outcomes;
    std::string error;
    EXPECT_TRUE(library.Add(candidates, outcomes, error)) << error;
    return outcomes;
  }
  // The default query filters nothing, so a bare List() returns songs and styles alike.
  std::vector<CLibraryItem> List(CLibraryQuery query = {}) {
    std::vector<CLibraryItem> items;
    std::string error;
    EXPECT_TRUE(library.List(query, items, error)) << error;
    return items;
  }

  // The order of these two members matters: they are destroyed in reverse, so the library goes
  // before the folder that holds its database file.
  CTempFolder folder;
  CSongLibrary library;
};

TEST_F(SongLibraryTest, AddingTheSameBackupTwiceAddsNothing) {
  // The same candidates are added twice with the same path. The second round has to report nothing
  // new yet still return the ids of the first, so a caller can reach an item whether or not it was
  // just created.
  OpenLibrary();
  const auto candidates = Candidates(BackupImage(), "/backups/a.blk");
  ASSERT_EQ(candidates.size(), 2u);
  const auto first = Add(candidates);
  ASSERT_EQ(first.size(), 2u);
  EXPECT_TRUE(first[0].newItem && first[0].newSource && first[1].newItem && first[1].newSource);

  const auto second = Add(candidates);
  ASSERT_EQ(second.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_FALSE(second[i].newItem);
    EXPECT_FALSE(second[i].newSource);
    EXPECT_EQ(second[i].id, first[i].id);
  }
  // Asks the database as well as the outcomes: a source count of 1 shows that the repeated add did
  // not store a second row for the same place.
  const auto items = List();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].sourceCount, 1);
  EXPECT_EQ(items[1].sourceCount, 1);
}

TEST_F(SongLibraryTest, TwoBackupsSharingItemsInDifferentSlotsGiveOneItemWithTwoSources) {
  OpenLibrary();
  Add(Candidates(BackupImage(), "/backups/a.blk"));
  // The moved image differs from the first in slot addresses, so items can match only if the
  // address is left out of the comparison. The path is new, hence a known item with a new source.
  const auto outcomes = Add(Candidates(MovedBackupImage(), "/backups/b.blk"));
  ASSERT_EQ(outcomes.size(), 2u);
  EXPECT_FALSE(outcomes[0].newItem);
  EXPECT_TRUE(outcomes[0].newSource);

  const auto items = List();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].kind, EItemKind::Song);
  EXPECT_EQ(items[0].blocks, 14);
  EXPECT_EQ(items[1].kind, EItemKind::Style);
  // The style is still listed as "Style 06", although the second backup holds it in slot 30.
  EXPECT_EQ(items[1].name, "Style 06");

  CLibraryItem song;
  std::vector<CLibrarySource> sources;
  bool found = false;
  std::string error;
  ASSERT_TRUE(library.Find(items[0].id, song, sources, found, error)) << error;
  ASSERT_TRUE(found);
  // Sources come in the order they were added. Slots are one-based here: index 3 reads back as 4
  // and index 10 as 11.
  ASSERT_EQ(sources.size(), 2u);
  EXPECT_EQ(sources[0].path, "/backups/a.blk");
  EXPECT_EQ(sources[0].slot, 4);
  EXPECT_EQ(sources[1].path, "/backups/b.blk");
  EXPECT_EQ(sources[1].slot, 11);
  EXPECT_EQ(sources[1].fileTime, 1000);
  // The time of adding is taken while the test runs, so it can only be checked for being set,
  // whereas the file time is the fixed 1000.
  EXPECT_GT(sources[1].addedTime, 0);
  // Both sources have file time 1000, so that value cannot decide which is newest; the one added
  // last is expected to win.
  EXPECT_EQ(items[0].newestSource.path, "/backups/b.blk");
  EXPECT_EQ(items[1].newestSource.slot, 30);
}

// Library files of every version hold the kinds as "song" and "style"; what the program shows
// for a kind may change, these never do.
TEST_F(SongLibraryTest, KindsAreStoredUnderTheNamesEveryVersionWroteAndFoundByThem) {
  OpenLibrary();
  Add(Candidates(BackupImage(), "/backups/a.blk"));
  // Reads the column through a plain SQLite connection, because going through the library would
  // translate the stored text back to the enum and hide a changed spelling.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(LibraryPath().c_str(), &db), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT kind FROM items ORDER BY id", -1, &statement, nullptr), SQLITE_OK);
  std::vector<std::string> stored;
  // The text pointer is valid only until the next step or finalize, so each value is copied into a
  // string at once.
  while (sqlite3_step(statement) == SQLITE_ROW)
    stored.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
  // The statement has to be finalized first: sqlite3_close refuses to close a connection that
  // still has one.
  sqlite3_finalize(statement);
  sqlite3_close(db);
  EXPECT_EQ(stored, (std::vector<std::string>{"song", "style"}));

  for (const EItemKind kind : {EItemKind::Song, EItemKind::Style}) {
    CLibraryQuery query;
    // The kind takes part in the filter only once anyKind is switched off.
    query.anyKind = false;
    query.kind = kind;
    const auto items = List(query);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].kind, kind);
  }
}

TEST_F(SongLibraryTest, AnItemsBlocksComeBackInSlotZeroWithRightChecksums) {
  OpenLibrary();
  const auto outcomes = Add(Candidates(BackupImage(), "/backups/a.blk"));
  CItemBlocks blocks;
  bool found = false;
  std::string error;
  ASSERT_TRUE(library.Blocks(outcomes[0].id, blocks, found, error)) << error;
  ASSERT_TRUE(found);
  // The expected blocks are built from the original song at index 3 by moving it to slot 0. Whole
  // blocks are then compared, so a stale address or checksum byte would show up, as would a wrong
  // block count.
  const auto original = BackupMemory().Blocks({sim::EItemKind::Song, 3});
  ASSERT_EQ(blocks.size(), original.size());
  for (size_t i = 0; i < blocks.size(); ++i) {
    std::vector<uint8_t> expected(original[i].begin(), original[i].end());
    ReaddressBlock(expected.data(), 0);
    EXPECT_EQ(blocks[i], expected) << "block " << i;
  }
}

TEST_F(SongLibraryTest, ListFiltersByKindAndSearchesNamesAndSourcePaths) {
  OpenLibrary();
  Add(Candidates(BackupImage(), "/backups/Autumn_2024.blk"));
  Add(Candidates(TinySongBulkFile(folder), "/other/tiny.blk"));
  // Two items from the backup and one from the tiny song file.
  EXPECT_EQ(List().size(), 3u);
  CLibraryQuery styles;
  styles.anyKind = false;
  styles.kind = EItemKind::Style;
  EXPECT_EQ(List(styles).size(), 1u);
  CLibraryQuery byPath;
  // Lower case finds "Autumn_2024.blk", so the search ignores case. Both backup items match
  // through their source path, as neither name contains the text.
  byPath.search = "autumn_";
  EXPECT_EQ(List(byPath).size(), 2u);
  CLibraryQuery byName;
  // This matches both the name and the path of the tiny song, yet the item must be listed once.
  // Its name keeps the trailing spaces that pad it to eight characters.
  byName.search = "tin";
  const auto tiny = List(byName);
  ASSERT_EQ(tiny.size(), 1u);
  EXPECT_EQ(tiny[0].name, "TINY    ");
  CLibraryQuery wildcard;
  // In an SQL LIKE pattern a percent sign would match everything. It has to be taken literally,
  // and no name or path here contains one.
  wildcard.search = "%";
  EXPECT_EQ(List(wildcard).size(), 0u);
}

TEST_F(SongLibraryTest, RemoveTakesTheItemAndItsSources) {
  OpenLibrary();
  const auto outcomes = Add(Candidates(BackupImage(), "/backups/a.blk"));
  bool found = false;
  std::string error;
  ASSERT_TRUE(library.Remove(outcomes[0].id, found, error)) << error;
  EXPECT_TRUE(found);
  // Removing an id that is already gone succeeds with found set to false: a missing item is an
  // answer, not an error.
  ASSERT_TRUE(library.Remove(outcomes[0].id, found, error)) << error;
  EXPECT_FALSE(found);
  // The style from the same backup must survive, since only the song was removed.
  EXPECT_EQ(List().size(), 1u);
  // Added again, it is new again.
  EXPECT_TRUE(Add(Candidates(BackupImage(), "/backups/a.blk"))[0].newItem);
}

TEST_F(SongLibraryTest, WhatWasCommittedSurvivesAnotherConnection) {
  OpenLibrary();
  Add(Candidates(BackupImage(), "/backups/a.blk"));
  // The fixture's library stays open meanwhile, so the second one sees the items only if Add
  // committed them; it cannot depend on the first being closed.
  CSongLibrary other;
  std::string error;
  ASSERT_TRUE(other.Open(LibraryPath(), error)) << error;
  std::vector<CLibraryItem> items;
  ASSERT_TRUE(other.List({}, items, error)) << error;
  EXPECT_EQ(items.size(), 2u);
}

// The result of the read is not reported: a file that is missing comes back as an empty vector.
// Callers that compare contents before and after therefore check that there was something to
// compare.
std::vector<uint8_t> FileBytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  ReadWholeFile(path, bytes);
  return bytes;
}

TEST_F(SongLibraryTest, FilesThatAreNotOurLibraryAreRefusedAndLeftAsTheyWere) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
    const char* message;
  };
  // Turns SQL text into a maker that fits the table below: the returned function creates a
  // database at the path it is given and runs the text there. It keeps just the pointer, which is
  // fine for string literals as they outlive the test.
  auto sqlite = [](const char* sql) {
    return [sql](const std::string& path) {
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
      ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
      sqlite3_close(db);
    };
  };
  // The expected message shows which check refused the file. The third case has a plausible
  // version 1 but a foreign application id, so the id must decide. The last has the library's own
  // id with version 99, so it must be called too new rather than foreign.
  const std::vector<Case> cases = {
      {"a text file", [this](const std::string& path) { folder.Write(std::filesystem::path(path).filename().string(), std::vector<uint8_t>(300, 'x')); },
       "is not a LUMO DATA DESK library"},
      {"another program's database", sqlite("CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('mine');"),
       "is not a LUMO DATA DESK library"},
      {"another program's empty database with its id", sqlite("PRAGMA application_id = 1234; PRAGMA user_version = 1;"),
       "is not a LUMO DATA DESK library"},
      {"a library of a newer version",
       sqlite("PRAGMA application_id = 1280658767; PRAGMA user_version = 99; CREATE TABLE items (id INTEGER);"),
       "was made by a newer version"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string path = folder / ("library" + std::to_string(n++) + ".sqlite");
    c.make(path);
    // Taken after the maker has closed the file and before the library touches it, so that any
    // byte changed by the refused open is noticed.
    const std::vector<uint8_t> before = FileBytes(path);
    ASSERT_FALSE(before.empty()) << c.what;
    CSongLibrary refused;
    std::string error;
    EXPECT_FALSE(refused.Open(path, error)) << c.what;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(error.find(path), std::string::npos) << c.what << ": " << error;
    EXPECT_FALSE(refused.IsOpen());
    EXPECT_EQ(FileBytes(path), before) << c.what;
    // Switching a file to write-ahead logging would leave a "-wal" file beside it, so its absence
    // shows that the refusal came before any such step.
    EXPECT_FALSE(std::filesystem::exists(path + "-wal")) << c.what;
  }
}

TEST_F(SongLibraryTest, ADamagedLibraryIsRefusedAndLeftAsItWas) {
  {
    // Lives in its own scope so that it is closed before the file is read. When the last
    // connection closes, SQLite normally moves the write-ahead log into the main file.
    CSongLibrary first;
    std::string error;
    ASSERT_TRUE(first.Open(LibraryPath(), error)) << error;
    std::vector<CLibraryAddOutcome> outcomes;
    ASSERT_TRUE(first.Add(Candidates(BackupImage(), "/backups/a.blk"), outcomes, error)) << error;
  }
  // Everything after the database header turned to noise.
  std::vector<uint8_t> bytes = FileBytes(LibraryPath());
  ASSERT_GT(bytes.size(), 200u);
  // The SQLite header takes the first 100 bytes and stays intact, so the file is still recognised
  // and must be reported as damaged, not foreign. The noise starts with 100 * 37 = 3700, which is
  // 116 as a byte.
  for (size_t i = 100; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 37);
  folder.Write("library.sqlite", bytes);
  // A leftover log could supply good pages in place of the noise. Removing a file that does not
  // exist is no error here.
  std::filesystem::remove(LibraryPath() + "-wal");
  std::filesystem::remove(LibraryPath() + "-shm");

  CSongLibrary damaged;
  std::string error;
  EXPECT_FALSE(damaged.Open(LibraryPath(), error));
  EXPECT_NE(error.find("is damaged"), std::string::npos) << error;
  EXPECT_EQ(FileBytes(LibraryPath()), bytes);
}

TEST_F(SongLibraryTest, ANewLibraryIsCreatedWithItsFolderAndTheCurrentSchema) {
  // Neither "deep" nor "er" exists yet, so Open has to create both levels.
  const std::string path = folder / "deep/er/library.sqlite";
  std::string error;
  ASSERT_TRUE(library.Open(path, error)) << error;
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(statement, 0), CSongLibrary::kSchemaVersion);
  sqlite3_finalize(statement);
  // Write-ahead logging is recorded in the database file itself, so a separate connection can see
  // that the library chose it.
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "wal");
  sqlite3_finalize(statement);
  sqlite3_close(db);
}

TEST_F(SongLibraryTest, ReadersDoNotWaitForAnotherProgramsWriteTransaction) {
  OpenLibrary();
  const auto outcomes = Add(Candidates(BackupImage(), "/backups/a.blk"));
  sqlite3* writer = nullptr;
  ASSERT_EQ(sqlite3_open(LibraryPath().c_str(), &writer), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock at once, and the update stays uncommitted while the
  // reader works. Opening the library must therefore not need the write lock either.
  ASSERT_EQ(sqlite3_exec(writer, "BEGIN IMMEDIATE; UPDATE items SET name = 'HELD' WHERE id = 1", nullptr, nullptr, nullptr),
            SQLITE_OK);
  const auto start = std::chrono::steady_clock::now();
  CSongLibrary reader;
  std::string error;
  ASSERT_TRUE(reader.Open(LibraryPath(), error)) << error;
  std::vector<CLibraryItem> items;
  ASSERT_TRUE(reader.List({}, items, error)) << error;
  ASSERT_EQ(items.size(), 2u);
  EXPECT_NE(items[0].name, "HELD");  // what was committed, not what is being written
  CLibraryItem item;
  std::vector<CLibrarySource> sources;
  bool found = false;
  EXPECT_TRUE(reader.Find(outcomes[0].id, item, sources, found, error) && found) << error;
  CItemBlocks blocks;
  EXPECT_TRUE(reader.Blocks(outcomes[0].id, blocks, found, error) && found) << error;
  // The limit covers the open and all three kinds of read; a reader that sat waiting for the lock
  // would exceed it.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(writer);
}

TEST_F(SongLibraryTest, WhatAProgramKilledWhileMakingTheLibraryLeftIsRemovedAtTheNextOpen) {
  // A killed maker's temporary files, and one that another program is making right now (held).
  const std::vector<std::string> abandoned = {folder.WriteText("library.sqlite.new-Ab3xYz", "half"),
                                              folder.WriteText("library.sqlite.new-Ab3xYz-wal", ""),
                                              folder.WriteText("library.sqlite.new-Ab3xYz-shm", "")};
  // Shares the prefix of the temporary files but not the form of their endings, so matching on the
  // prefix alone would delete a user's file.
  const std::string unrelated = folder.WriteText("library.sqlite.new-notes.txt", "mine");
  CHeldUniqueFile beingMade;
  ASSERT_TRUE(beingMade.Create(LibraryPath() + ".new-"));
  const std::string busy = beingMade.Path();
  OpenLibrary();
  for (const std::string& path : abandoned) EXPECT_FALSE(std::filesystem::exists(path)) << path;
  EXPECT_TRUE(std::filesystem::exists(busy));
  EXPECT_TRUE(std::filesystem::exists(unrelated));
  // Once the hold is gone the file must not outlast the next open. That open finds a finished
  // library, so the cleanup cannot be tied to creating one.
  beingMade.Release();
  CSongLibrary again;
  std::string error;
  ASSERT_TRUE(again.Open(LibraryPath(), error)) << error;
  EXPECT_FALSE(std::filesystem::exists(busy));
}

TEST_F(SongLibraryTest, ADamagedLibraryFileSaysSoAtEveryOpen) {
  {
    CSongLibrary first;
    std::string error;
    ASSERT_TRUE(first.Open(LibraryPath(), error)) << error;
    std::vector<CLibraryAddOutcome> outcomes;
    ASSERT_TRUE(first.Add(Candidates(BackupImage(), "/backups/a.blk"), outcomes, error)) << error;
  }
  const std::vector<uint8_t> whole = FileBytes(LibraryPath());
  // The damage below assumes pages of 4096 bytes. Zeroing covers bytes 8192 to 12287, the third
  // page, and needs it to exist; with four pages or more, half the file still keeps at least two.
  ASSERT_GE(whole.size(), 4u * 4096u);
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
  } cases[] = {
      // The items table's page zeroed: until now it read as an empty table ("There is no item 1").
      {"a table's page zeroed", [](std::vector<uint8_t>& b) { std::fill(b.begin() + 2 * 4096, b.begin() + 3 * 4096, 0); }},
      {"cut in half", [](std::vector<uint8_t>& b) { b.resize(b.size() / 2); }},
  };
  for (const Case& c : cases) {
    // Starts from the whole file again, so the kinds of damage do not add up.
    std::vector<uint8_t> bytes = whole;
    c.damage(bytes);
    folder.Write("library.sqlite", bytes);
    // The second round shows that the first refusal neither repaired the file nor left something
    // behind that lets it open.
    for (int open = 0; open < 2; ++open) {
      CSongLibrary damaged;
      std::string error;
      EXPECT_FALSE(damaged.Open(LibraryPath(), error)) << c.what;
      EXPECT_NE(error.find(" is damaged ("), std::string::npos) << c.what << ": " << error;
      // The reason in parentheses must stay on one line, even if the integrity check has several
      // findings.
      EXPECT_EQ(error.find('\n'), std::string::npos) << c.what << ": " << error;
    }
    EXPECT_EQ(FileBytes(LibraryPath()), bytes) << c.what;
  }
}

TEST_F(SongLibraryTest, ListMarksItemsStoredDamagedAndTheSearchFindsNamelessItemsAsShown) {
  OpenLibrary();
  Add(Candidates(BackupImage(), "/backups/a.blk"));
  // Built by hand from the song's blocks with the last one shortened. The content differs from the
  // whole song, so it becomes a third item, and List has to work out the damage from the stored
  // blocks.
  CLibraryCandidate cut;
  cut.name = "CUT";
  cut.blocks = Candidates(BackupImage(), "/backups/a.blk")[0].blocks;
  cut.blocks.back().resize(90);
  cut.source.path = "/backups/cut.blk";
  // As an older version added it: the library itself stores what it is given.
  Add({cut});
  const auto items = List();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].damage, "");
  EXPECT_EQ(items[1].damage, "");
  EXPECT_EQ(items[2].damage, "block 14 of 14: the block ends after 90 of 158 bytes");
  CLibraryQuery none;
  // The song's name is eight spaces, so the search must match the text displayed for such an item,
  // while the name returned stays as stored. The shortened copy is named "CUT" and must not match.
  none.search = "(NONE";
  const auto nameless = List(none);
  ASSERT_EQ(nameless.size(), 1u);
  EXPECT_EQ(nameless[0].name, "        ");
}

TEST_F(SongLibraryTest, AnItemAlreadyThereKeepsItsOwnName) {
  OpenLibrary();
  auto candidates = Candidates(BackupImage(), "/backups/a.blk");
  candidates[0].name = "FIRST";
  Add(candidates);
  // Same content under another name and path: the source is new but the item is not, and the
  // outcome has to report the stored name rather than the one just offered.
  candidates[0].name = "SECOND";
  candidates[0].source.path = "/backups/b.blk";
  const auto outcomes = Add(candidates);
  ASSERT_EQ(outcomes.size(), 2u);
  EXPECT_FALSE(outcomes[0].newItem);
  EXPECT_EQ(outcomes[0].name, "FIRST");
  EXPECT_EQ(outcomes[1].name, "Style 06");
}

}  // namespace
