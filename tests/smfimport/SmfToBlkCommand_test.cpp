// lumodesk-cli smf2blk run as a program: what it writes, what it says and how it exits.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "NoteList.h"
#include "PlatformFile.h"
#include "SmfTestData.h"

using ::testing::HasSubstr;

namespace {

// exitCode is -1 when the program did not exit by itself, for instance when a signal ended it, so
// a crash matches none of the expected codes.
struct CliRun {
  int exitCode;
  std::string errors;
};

// Single quotes keep the shell from splitting or expanding a path; the path itself must not
// contain one.
std::string Quoted(const std::string& text) { return "'" + text + "'"; }

CliRun RunCli(const std::string& arguments) {
  CTempFile errors("stderr.txt");
  const std::string command = std::string(LUMO_BIN_DIR) + "/lumodesk-cli --quiet " + arguments + " 2>" +
                              Quoted(errors.Path()) + " >/dev/null";
  // The call waits for the command to end, so the file holds all of stderr when it is read below.
  const int status = std::system(command.c_str());
  std::ifstream in(errors.Path());
  std::stringstream text;
  text << in.rdbuf();
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

std::string Fixture(const std::string& name) { return std::string(LUMO_FIXTURES_DIR) + "/smfimport/" + name; }

Bytes Contents(const std::string& path) {
  Bytes bytes;
  ReadWholeFile(path, bytes);
  return bytes;
}

}  // namespace

TEST(SmfToBlkCommand, WritesTheBulkFileOfTheSongAndReplacesAnOldOne) {
  CTempFile out("out.blk", {'o', 'l', 'd'});
  // The output exists already, so --yes goes along; runs that name a new output path leave it out.
  const CliRun run = RunCli("--yes smf2blk " + Quoted(Fixture("smf1003.mid")) + " 4 " + Quoted(out.Path()));
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole files.
  EXPECT_TRUE(Contents(out.Path()) == Contents(Fixture("smf1003-song4.blk")));
}

TEST(SmfToBlkCommand, RefusesWhatItCannotConvertAndLeavesTheOldFileAlone) {
  CTempFile text("text.mid", {'n', 'o', 't', ' ', 'm', 'i', 'd', 'i'});
  CTempFile empty("empty.mid", {});
  // 45000 short notes need 45000 x 4 bytes: far beyond the device's 1000 blocks of 128.
  std::vector<SmfEventAt> notes;
  for (int32_t i = 0; i < 45000; ++i) {
    // Note i sounds from tick 2i to 2i + 1, so no two notes overlap. Their 180000 bytes alone fill
    // 1407 blocks of 128; the 1413 in the message below counts the whole song.
    notes.push_back({i * 2, {0x90, 60, 100}});
    notes.push_back({i * 2 + 1, {0x80, 60, 0}});
  }
  CTempFile huge("huge.mid", MakeSmf(0, 480, {notes}));
  struct Case {
    std::string input;
    std::string message;
  };
  // Each refusal prints two lines: the general message, then the path or the numbers behind it.
  const Case cases[] = {
      {"/nonexistent/missing.mid",
       "lumodesk-cli: Can't open the file.\nlumodesk-cli: /nonexistent/missing.mid: No such file or directory\n"},
      {empty.Path(), "lumodesk-cli: Can't open the file.\nlumodesk-cli: " + empty.Path() + ": the file is empty\n"},
      {text.Path(), "lumodesk-cli: This is not a Standard MIDI File; nothing was written.\nlumodesk-cli: " +
                        text.Path() + ": it does not begin with MThd\n"},
      // The MIDI file is small; the song made of it is what does not fit.
      {huge.Path(),
       "lumodesk-cli: File size is too large.\nlumodesk-cli: the song needs 1413 blocks; the LUMO8 holds 1000 blocks\n"},
  };
  for (const Case& c : cases) {
    // Every case gets its own old file, so none can pass on what an earlier one left.
    CTempFile out("kept.blk", {'o', 'l', 'd'});
    const CliRun run = RunCli("--yes smf2blk " + Quoted(c.input) + " 1 " + Quoted(out.Path()));
    EXPECT_EQ(run.exitCode, 1) << c.input;
    EXPECT_EQ(run.errors, c.message) << c.input;
    EXPECT_TRUE(Contents(out.Path()) == (Bytes{'o', 'l', 'd'})) << c.input;
  }
  // With no old file to keep, a refusal must not create the output at all.
  CTempFile fresh("fresh.blk");
  EXPECT_EQ(RunCli("smf2blk " + Quoted(text.Path()) + " 1 " + Quoted(fresh.Path())).exitCode, 1);
  EXPECT_FALSE(FileExists(fresh.Path())) << "no partial file";
}

TEST(SmfToBlkCommand, ASongNumberOutsideOneToTwentyOrMissingArgumentsAreUsageErrors) {
  CTempFile out("usage.blk");
  // The input file is one that converts, so only the arguments can fail: 0 and 21 lie just outside
  // the range, and the last run names no output. Exit code 2 sets these apart from the 1 of a
  // refused conversion.
  for (const std::string& arguments : {Quoted(Fixture("smf1001.mid")) + " 0 " + Quoted(out.Path()),
                                       Quoted(Fixture("smf1001.mid")) + " 21 " + Quoted(out.Path()),
                                       Quoted(Fixture("smf1001.mid")) + " 4"}) {
    const CliRun run = RunCli("smf2blk " + arguments);
    EXPECT_EQ(run.exitCode, 2) << arguments;
    EXPECT_FALSE(FileExists(out.Path())) << arguments;
  }
}

TEST(SmfToBlkCommand, Blk2SmfOfItsOutputGivesBackTheNotesOfTheInput) {
  // These files come from an installed music set, not from the fixtures; where it is absent, the
  // first conversion fails the test.
  for (const char* name : {"tttheme2.mid", "city_blues_redfarn.mid", "harp_harmony.mid"}) {
    const std::string input = std::string("/usr/share/games/openttd/baseset/openmsx/") + name;
    CTempFile bulk("round.blk");
    CTempFile midi("round.mid");
    ASSERT_EQ(RunCli("smf2blk " + Quoted(input) + " 7 " + Quoted(bulk.Path())).exitCode, 0) << name;
    ASSERT_EQ(RunCli("blk2smf " + Quoted(bulk.Path()) + " 7 " + Quoted(midi.Path())).exitCode, 0) << name;

    CSmfFile original, decoded;
    ASSERT_EQ(original.Load(input), 1);
    ASSERT_EQ(decoded.Load(midi.Path()), 1);
    // Notes are compared, not file bytes, because events the song cannot store are gone after the
    // round trip. Asking for more than 100 keeps two empty lists from passing as equal.
    const std::vector<Note> notes = EndedNotes(original);
    ASSERT_GT(notes.size(), 100u) << name;
    EXPECT_TRUE(EndedNotes(decoded) == notes) << name;
  }
}

namespace {

struct CliOutput {
  int exitCode;
  std::string output;  // stdout, then stderr
};

// Unlike RunCli this keeps stdout too. The order of the redirections matters: 2>&1 has to follow
// the file, or stderr would still go to the old stdout.
CliOutput RunCliForOutput(const std::string& arguments) {
  CTempFile both("output.txt");
  const std::string command = std::string(LUMO_BIN_DIR) + "/lumodesk-cli --quiet " + arguments + " >" +
                              Quoted(both.Path()) + " 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in(both.Path());
  std::stringstream text;
  text << in.rdbuf();
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

std::string Malformed(const std::string& name) { return std::string(LUMO_FIXTURES_DIR) + "/smf/malformed/" + name; }

}  // namespace

TEST(SmfToBlkCommand, KeepsWhatAFlawedFileHoldsAndReportsWhatItSkippedAndWhere) {
  // Each of these files still converts, with exit code 0. In truncated-chunk.mid the track breaks
  // off at offset 26 before any note-off, so the note-on at 22 is reported as well, in second
  // place because lines are ordered by kind.
  const struct {
    const char* file;
    const char* report;  // the whole --report output
  } cases[] = {
      {"stray-real-time.mid", "report: 2 stray real-time bytes skipped at offsets 23, 31\n"},
      {"high-data-byte.mid", "report: 1 channel message with a data byte of 0x80 or more skipped at offset 26\n"},
      {"five-byte-varlen.mid", "report: 1 event with a variable-length number of over 4 bytes skipped at offset 26\n"},
      {"last-track-cut-short.mid", "report: 1 track cut short where the file ends at offset 52\n"},
      {"truncated-chunk.mid",
       "report: 1 track cut short where the file ends at offset 26\nreport: 1 note-on without a note-off at offset 22\n"},
  };
  for (const auto& c : cases) {
    CTempFile out("flawed.blk");
    const CliOutput run = RunCliForOutput("smf2blk --report " + Quoted(Malformed(c.file)) + " 1 " + Quoted(out.Path()));
    EXPECT_EQ(run.exitCode, 0) << c.file << "\n" << run.output;
    EXPECT_EQ(run.output, c.report) << c.file;
    EXPECT_GT(Contents(out.Path()).size(), 0u) << c.file;
  }
}

TEST(SmfToBlkCommand, AFlawedFileThatYieldsNoEventsIsCalledDamaged) {
  CTempFile out("nothing.blk");
  // The skipped stretch is named twice: on stderr as the reason for the refusal, and on stdout by
  // --report, which prints even when nothing is written.
  const CliOutput run = RunCliForOutput("smf2blk --report " + Quoted(Malformed("running-status-without-status.mid")) +
                                        " 1 " + Quoted(out.Path()));
  EXPECT_EQ(run.exitCode, 1);
  // stdout reaches the file when the program ends, after the message on stderr.
  EXPECT_EQ(run.output, "lumodesk-cli: The MIDI file is damaged: no song data could be read from it; nothing was written.\n"
                        "lumodesk-cli: " + Malformed("running-status-without-status.mid") + "\n"
                        "lumodesk-cli: 1 stretch of unreadable bytes skipped up to the next readable events at offset 22\n"
                        "report: 1 stretch of unreadable bytes skipped up to the next readable events at offset 22\n");
  EXPECT_FALSE(FileExists(out.Path()));
}
