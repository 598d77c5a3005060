// The numbers typed on lumodesk-cli's command line: decimal wherever they stand, refused as typed
// when they are not one of their kind, before anything is asked, read or written.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BulkFileBytes.h"
#include "ChildProcess.h"
#include "LibraryBackups.h"
#include "TempFolder.h"

namespace {

// Runs the real command line program as a child process. Each test gets a new fixture and with it
// an empty folder, so item ids start over, while the calls within one test share the same library.
class NumberArguments : public ::testing::Test {
 protected:
  // Both environment variables point into the test's folder, which keeps the runs away from the
  // user's own library and from MIDI ports outside it. The exit code and both outputs come back
  // for the test to judge.
  CProcessResult Cli(const std::vector<std::string>& args) {
    return RunProcess(std::string(LUMO_BIN_DIR) + "/lumodesk-cli", args,
                      {{"LUMODESK_LIBRARY", folder / "library.sqlite"}, {"LUMO_MIDI_SOCKET_DIR", folder.SubFolder("ports")}});
  }
  // The first line of what the program said.
  static std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

  CTempFolder folder;
};

TEST_F(NumberArguments, ANumberThatIsNotOneOfItsKindIsRefusedAsTypedWithItsKindsRange) {
  // Handed to the commands that write a file, and never created by the test itself, so its
  // existence after a run would mean that the command had started its work.
  const std::string out = folder / "out.file";
  // Large values are chosen to land in range if they wrapped: 4294967297 is 2^32 + 1 and
  // 18446744073709551617 is 2^64 + 1, both 1 after wrapping, and 9223372036854775808 is one more
  // than a signed 64-bit integer holds. A minus sign counts as a number out of range, a plus sign
  // as no number. The last case shows that slots are compared by value, since 1 and 01 are the
  // same song.
  struct Case {
    std::vector<std::string> args;
    std::string firstLine;
  } cases[] = {
      {{"clear", "song", "21"}, "N: 21 is out of range; songs are numbered 1-20"},
      {{"clear", "song", "0"}, "N: 0 is out of range; songs are numbered 1-20"},
      {{"clear", "style", "065"}, "N: 065 is out of range; user styles are numbered 1-64"},
      // Never wrapped into the range: 2^32 + 9 is not song 9.
      {{"clear", "song", "4294967305"}, "N: 4294967305 is out of range; songs are numbered 1-20"},
      {{"clear", "song", "99999999999999999999999"}, "N: 99999999999999999999999 is out of range; songs are numbered 1-20"},
      {{"clear", "song", "-1"}, "N: -1 is out of range; songs are numbered 1-20"},
      {{"clear", "song", "0x9"}, "N: 0x9 is not a number in decimal digits"},
      {{"clear", "song", "9.0"}, "N: 9.0 is not a number in decimal digits"},
      {{"clear", "song", "+9"}, "N: +9 is not a number in decimal digits"},
      {{"clear", "song", " 9"}, "N:  9 is not a number in decimal digits"},
      {{"clear", "song", ""}, "N:  is not a number in decimal digits"},
      {{"convert", "08x", out}, "N: 08x is not a number in decimal digits"},
      {{"send-smf", "/dev/null", "0b1"}, "N: 0b1 is not a number in decimal digits"},
      {{"blk2smf", "x.BLK", "1e1", out}, "N: 1e1 is not a number in decimal digits"},
      {{"smf2blk", "x.MID", "21", out}, "N: 21 is out of range; songs are numbered 1-20"},
      {{"send", "x.BLK", "--song", "0"}, "--song: 0 is out of range; songs are numbered 1-20"},
      {{"send", "x.BLK", "--pattern", "4294967297"}, "--pattern: 4294967297 is out of range; user styles are numbered 1-64"},
      // The range of --to is that of the kind sent.
      {{"send", "x.BLK", "--song", "3", "--to", "0"}, "--to: 0 is out of range; songs are numbered 1-20"},
      {{"send", "x.BLK", "--song", "3", "--to", "21"}, "--to: 21 is out of range; songs are numbered 1-20"},
      {{"send", "x.BLK", "--pattern", "3", "--to", "65"}, "--to: 65 is out of range; user styles are numbered 1-64"},
      {{"send", "x.BLK", "--song", "3", "--to", "010x"}, "--to: 010x is not a number in decimal digits"},
      {{"library", "show", "0"}, "ID: 0 is out of range; item ids start at 1"},
      {{"library", "remove", "9223372036854775808"}, "ID: 9223372036854775808 is out of range; item ids start at 1"},
      {{"library", "export", "0x1", out}, "ID: 0x1 is not a number in decimal digits"},
      {{"library", "send", "1.", "--to", "1"}, "ID: 1. is not a number in decimal digits"},
      {{"library", "send", "1", "--to", "o1"}, "--to: o1 is not a number in decimal digits"},
      {{"library", "build", out, "--song", "4294967297=1"},
       "--song 4294967297=1: 4294967297 is out of range; songs are numbered 1-20"},
      {{"library", "build", out, "--style", "65=1"}, "--style 65=1: 65 is out of range; user styles are numbered 1-64"},
      {{"library", "build", out, "--song", "1=0x1"}, "--song 1=0x1: 0x1 is not a number in decimal digits"},
      {{"library", "build", out, "--song", "1=18446744073709551617"},
       "--song 1=18446744073709551617: 18446744073709551617 is out of range; item ids start at 1"},
      {{"library", "build", out, "--song", "=1"}, "--song =1:  is not a number in decimal digits"},
      {{"library", "build", out, "--song", "1"}, "--song 1: give N=ID"},
      {{"library", "build", out, "--song", "1=1", "--song", "01=2"}, "song 1 is given twice."},
  };
  // Inputs such as x.BLK are never made and the library has no items, so a command that looked at
  // them before checking its numbers would report something else.
  for (const Case& c : cases) {
    const CProcessResult run = Cli(c.args);
    EXPECT_EQ(run.exitCode, 2) << c.firstLine;
    EXPECT_EQ(run.out, "") << c.firstLine;
    // Only the first line is compared; whatever the program prints after it is left open.
    EXPECT_EQ(FirstLine(run.err), "lumodesk-cli: " + c.firstLine);
    EXPECT_FALSE(std::filesystem::exists(out)) << c.firstLine;
  }
  // Refused before the library was opened or made.
  EXPECT_FALSE(std::filesystem::exists(folder / "library.sqlite"));
}

TEST_F(NumberArguments, ZeroPaddedNumbersAreDecimal) {
  sim::CLumo8Memory memory;
  // Twelve songs give the items 1 to 12, enough for 8, 9 and 10 to exist, the numbers where an
  // octal reading would fail or pick another item.
  for (int song = 0; song < 12; ++song) AddMadeUpSong(memory, song, 1, song + 1);
  ASSERT_EQ(Cli({"library", "add", folder.Write("a.blk", memory.SaveBulkFile())}).exitCode, 0);

  // As octal, 08 would stop at the 8 and yield 0.
  const CProcessResult show = Cli({"library", "show", "08"});
  ASSERT_EQ(show.exitCode, 0) << show.err;
  // rfind with position 0 can match only at the start, so this tests how the output begins.
  EXPECT_EQ(show.out.rfind("item     8\n", 0), 0u) << show.out;

  // 010 is item 10, not item 8.
  const CProcessResult remove = Cli({"--yes", "library", "remove", "010"});  // without a terminal it needs --yes
  ASSERT_EQ(remove.exitCode, 0) << remove.err;
  EXPECT_EQ(remove.out, "removed item 10\n");
  // Item 8 must still be there and item 10 gone, which proves by the library itself, not just by
  // the message, which one was removed.
  EXPECT_EQ(Cli({"library", "show", "8"}).exitCode, 0);
  EXPECT_EQ(Cli({"library", "show", "10"}).exitCode, 1);

  // The slots of a build too: 010=09 is song 10 made of item 9.
  const std::string built = folder / "built.blk";
  // Item 9 is used because item 10 no longer exists at this point.
  const CProcessResult build = Cli({"library", "build", built, "--song", "010=09"});
  ASSERT_EQ(build.exitCode, 0) << build.err;
  const std::string direct = folder / "direct.blk";
  // The same build written without zeros serves as the reference, so the test needs no knowledge
  // of the file's layout. It relies on equal slots and items giving equal bytes.
  ASSERT_EQ(Cli({"library", "build", direct, "--song", "10=9"}).exitCode, 0);
  EXPECT_EQ(Bytes(built), Bytes(direct));
}

TEST_F(NumberArguments, AWrongNumberIsFoundBeforeTheQuestionAboutAnExistingOutput) {
  // The library is filled first, so that an empty one can't be the reason for the refusals below.
  ASSERT_EQ(Cli({"library", "add", folder.Write("a.blk", MadeUpBackup(0, 3, 1))}).exitCode, 0);
  const std::vector<uint8_t> kept = MadeUpBackup(2, 2, 7);
  const std::string existing = folder.Write("existing.blk", kept);
  // One pair has a wrong slot and the other a wrong item id, so both sides of the = are checked
  // ahead of the question.
  for (const std::string pair : {"21=1", "1=1x"}) {
    // Without a terminal the question would be refused as "Not confirmed" (exit 1).
    const CProcessResult run = Cli({"library", "build", existing, "--song", pair});
    // Exit code 2 tells the refused number from the unanswered question, which would give 1.
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_EQ(FirstLine(run.err).rfind("lumodesk-cli: --song " + pair + ": ", 0), 0u) << run.err;
    // The existing file must keep its bytes, as a refused build may neither empty nor replace it.
    EXPECT_EQ(Bytes(existing), kept);
  }
}

}  // namespace
