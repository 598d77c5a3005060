// A failure about a file names the file and the system's reason on the command line, and a MIDI
// file given where a bulk file belongs is called one.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "CliRunner.h"
#include "PlatformFile.h"
#include "TempFolder.h"

namespace {

std::string Fixture(const std::string& name) { return std::string(LUMO_FIXTURES_DIR) + "/" + name; }

// Lists subfolders as well, so a file left in "locked" or "ro" would be noticed, not just one
// beside the inputs.
std::set<std::string> NamesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) names.insert(entry.path().string());
  return names;
}

// Permissions do not hold for root: the permission cases run as nobody.
const std::string kAsNobody = "setpriv --reuid=65534 --regid=65534 --clear-groups ";

TEST(FileMessages, AFailureAboutAFileNamesItAndTheSystemsReason) {
  CTempFolder folder;
  // The commands that run as nobody have to pass through this folder. Without the search
  // permission, the denial could come from here instead of from the folder under test.
  ASSERT_EQ(::chmod(folder.Path().c_str(), 0755), 0);
  std::vector<uint8_t> backup, midi;
  ASSERT_TRUE(ReadWholeFile(Fixture("song/song1001.blk"), backup));
  ASSERT_TRUE(ReadWholeFile(Fixture("smfimport/smf1002.mid"), midi));
  const std::string bulk = folder.Write("in.blk", backup);
  const std::string song = folder.Write("in.mid", midi);
  const std::string locked = folder.SubFolder("locked");
  const std::string readOnly = folder.SubFolder("ro");
  // Two ways to be denied: nobody has no rights at all in "locked", while "ro" can be entered and
  // listed but takes no new file. Both must end in the same message.
  ASSERT_EQ(::chmod(locked.c_str(), 0600), 0);
  ASSERT_EQ(::chmod(readOnly.c_str(), 0555), 0);
  // With its ending the name has 304 characters, more than the 255 bytes that common Linux file
  // systems allow for one name.
  const std::string longName = folder / (std::string(300, 'x') + ".mid");
  // Both failed reads and failed opens for writing begin with this sentence; the second line then
  // gives the path and the system's text for the error.
  const std::string cannotOpen = "lumodesk-cli: Can't open the file.\nlumodesk-cli: ";

  // The prefix goes before the program in the shell command. The shell itself opens the file that
  // catches the error text, so this works even where the program runs as nobody and could not
  // create it.
  struct Case {
    std::vector<std::string> args;
    std::string err;
    std::string prefix = {};
  } cases[] = {
      {{"list", folder / "missing.blk"}, cannotOpen + folder / "missing.blk" + ": No such file or directory\n"},
      {{"verify", bulk + "/x.blk"}, cannotOpen + bulk + "/x.blk: Not a directory\n"},
      {{"smf2blk", folder / "missing.mid", "1", folder / "out.blk"},
       cannotOpen + folder / "missing.mid" + ": No such file or directory\n"},
      {{"blk2smf", bulk, "1", folder / "no/folder/out.mid"},
       cannotOpen + folder / "no/folder/out.mid" + ": No such file or directory\n"},
      {{"blk2smf", bulk, "1", longName}, cannotOpen + longName + ": File name too long\n"},
      {{"blk2smf", bulk, "1", bulk + "/out.mid"}, cannotOpen + bulk + "/out.mid: Not a directory\n"},
      {{"blk2smf", bulk, "1", locked + "/out.mid"}, cannotOpen + locked + "/out.mid: Permission denied\n", kAsNobody},
      {{"blk2smf", bulk, "1", readOnly + "/out.mid"}, cannotOpen + readOnly + "/out.mid: Permission denied\n", kAsNobody},
      {{"smf2blk", song, "1", readOnly + "/out.blk"}, cannotOpen + readOnly + "/out.blk: Permission denied\n", kAsNobody},
      // A full disk, as far as the program can tell: a file may hold 512 bytes.
      {{"blk2smf", bulk, "1", folder / "full.mid"},
       "lumodesk-cli: Can't write the file.\nlumodesk-cli: " + folder / "full.mid" + ": File too large\n", "ulimit -f 1 && "},
      {{"smf2blk", song, "1", folder / "full.blk"},
       "lumodesk-cli: Can't write the file.\nlumodesk-cli: " + folder / "full.blk" + ": File too large\n", "ulimit -f 1 && "},
  };
  // Taken after all inputs and folders are made, so any later difference comes from a command.
  const std::set<std::string> before = NamesIn(folder.Path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args.back());
    const CCliRun run = RunCli(c.args, folder.Path(), c.prefix);
    // Going over the `ulimit -f` size raises a signal that ends a process by default. Exit code 1
    // with a message therefore also shows that the program outlives it and handles the failed
    // write.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
    // This holds for the full disk cases too: the part written before the limit was reached must
    // be gone again.
    EXPECT_EQ(NamesIn(folder.Path()), before);  // nothing written, nothing left behind
  }
  ::chmod(locked.c_str(), 0700);
}

TEST(FileMessages, AMidiFileWhereABulkFileBelongsIsCalledOneWithTheCommandsThatTakeIt) {
  CTempFolder folder;
  const std::string song = Fixture("smfimport/smf1002.mid");
  // The text is the same for each command, whether it reads, converts or sends, so one expected
  // string serves the whole loop.
  const std::string said = "lumodesk-cli: " + song +
                           " is a Standard MIDI File, not a bulk file: send-smf sends it into a song of the LUMO8, "
                           "smf2blk makes a bulk file of it and library add takes it into the library.\n";
  std::vector<std::vector<std::string>> commands{{"list", song},
                                                 {"verify", song},
                                                 {"blk2smf", song, "1", folder / "out.mid"},
                                                 // Refused before any port is looked for.
                                                 {"--yes", "send", song},
                                                 {"--yes", "send", song, "--song", "1", "--to", "2"}};
  // The preview command is tested only where the program has it, which its help ending with 0
  // tells.
  if (RunCli({"preview", "--help"}, folder.Path()).exitCode == 0)
    commands.push_back({"preview", song, "1", folder / "out.png"});
  for (const auto& args : commands) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    const CCliRun run = RunCli(args, folder.Path());
    EXPECT_EQ(run.exitCode, 1);
    // For the send commands the exact text also shows the order of checks: a search for a port
    // that came first could end in a message about the device.
    EXPECT_EQ(run.err, said);
    EXPECT_FALSE(FileExists(folder / "out.mid") || FileExists(folder / "out.png"));
  }
}

}  // namespace
