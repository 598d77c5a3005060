// Compares what we read and write with an independent reader (python3-mido, Debian's package).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BuildSmfTrack.h"
#include "SmfFile.h"
#include "SmfImage.h"
#include "TempFolder.h"

namespace {

using smftest::Bytes;
using smftest::Describe;

// Debian's interpreter: it sees the packaged mido, other interpreters on PATH may not.
constexpr const char* kPython = "/usr/bin/python3";

// Runs the script through the shell and returns what it printed. stderr is merged in, so that a
// Python error shows up in the message of the failing test. exitCode is -1 when the command could
// not be started or did not exit normally.
std::string IndependentDump(const std::string& path, int& exitCode) {
  const std::string command = std::string(kPython) + " '" + LUMO_SOURCE_DIR + "/tests/smf/mido_dump.py' '" + path + "' 2>&1";
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    exitCode = -1;
    return output;
  }
  char buffer[65536];
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
  const int status = pclose(pipe);
  exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return output;
}

std::vector<std::string> PackagedMidiFiles() {
  std::vector<std::string> files;
  for (const char* folder : {"/usr/share/games/openttd/baseset/openmsx", "/usr/share/planetblupi/music"}) {
    // With an error code a missing folder gives no entries instead of an exception. That matters
    // because the list is also built while the tests are being registered.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
      if (entry.path().extension() == ".mid") files.push_back(entry.path().string());
    }
  }
  // Directory order is not defined; sorting keeps the order of the tests the same from run to run.
  std::sort(files.begin(), files.end());
  return files;
}

TEST(PackagedMidiFiles, AreInstalled) {
  // 31 + 10 files come with the two packages the setup script installs.
  EXPECT_GE(PackagedMidiFiles().size(), 41u);
}

class PackagedMidiFile : public ::testing::TestWithParam<std::string> {};

TEST_P(PackagedMidiFile, ReadsTheSameEventsAtTheSameTimesAsAnIndependentReader) {
  CSmfFile file;
  // Load returns 1 on success.
  ASSERT_EQ(file.Load(GetParam()), 1);
  EXPECT_TRUE(file.IsCompletelyParsed());
  EXPECT_EQ(file.GetHeader().GetDivision(), 480);
  int exitCode = 0;
  const std::string expected = IndependentDump(GetParam(), exitCode);
  // Checked before the texts are compared, since after a failure expected holds the error output
  // and not a dump.
  ASSERT_EQ(exitCode, 0) << expected;
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(Describe(file), expected);
}

// ValuesIn runs when the tests are registered, so the set of files is fixed before the first test
// starts.
INSTANTIATE_TEST_SUITE_P(CrossCheck, PackagedMidiFile, ::testing::ValuesIn(PackagedMidiFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = std::filesystem::path(info.param).stem().string();
                           for (char& c : name) {
                             // gtest allows only letters, digits and underscores here. The cast is
                             // needed because isalnum is undefined for negative char values.
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

TEST(SmfWriter, WritesFilesAnIndependentReaderReadsBackEventForEvent) {
  // The times are absolute ticks, while a file stores the distance to the previous event.
  // Distances of 20, 480 and 19500 need one, two and three bytes, so each of these lengths is
  // written and read back.
  const std::pair<int32_t, Bytes> events[] = {
      {0, {0xFF, 0x03, 0x04, 'S', 'o', 'n', 'g'}},
      {0, {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}},
      {0, {0xFF, 0x58, 0x04, 0x03, 0x02, 0x18, 0x08}},
      {0, {0xF0, 0x05, 0x43, 0x10, 0x4C, 0x00, 0xF7}},
      {0, {0xC0, 0x05}},
      {0, {0xB0, 0x07, 0x64}},
      {0, {0x90, 0x3C, 0x64}},
      {480, {0x90, 0x3C, 0x00}},
      {480, {0x99, 0x24, 0x7F}},
      {500, {0xE1, 0x00, 0x40}},
      {20000, {0xD2, 0x10}},
      {2000000, {0xA3, 0x3C, 0x20}},
  };
  auto* list = new CPtrBlock;
  for (const auto& [time, bytes] : events) {
    ASSERT_EQ(list->Append(CSmfEvent::Make(0, time, 0, bytes.data(), static_cast<int32_t>(bytes.size()))), 1);
  }
  CSmfFile file;
  ASSERT_EQ(file.AddTrack(BuildSmfTrack(0, list)), 1);
  const CTempFolder folder("lumo-smf");
  ASSERT_TRUE(folder.Made());
  const std::string path = folder / "written.mid";
  ASSERT_EQ(file.Save(path), 1);
  int exitCode = 0;
  const std::string dump = IndependentDump(path, exitCode);
  ASSERT_EQ(exitCode, 0) << dump;
  // The last line has no counterpart in events: the end of track is added on the way to the file,
  // at the time of the last event.
  EXPECT_EQ(dump,
            "0 0 FF 03 04 53 6F 6E 67\n"
            "0 0 FF 51 03 07 A1 20\n"
            "0 0 FF 58 04 03 02 18 08\n"
            "0 0 F0 05 43 10 4C 00 F7\n"
            "0 0 C0 05\n"
            "0 0 B0 07 64\n"
            "0 0 90 3C 64\n"
            "0 480 90 3C 00\n"
            "0 480 99 24 7F\n"
            "0 500 E1 00 40\n"
            "0 20000 D2 10\n"
            "0 2000000 A3 3C 20\n"
            "0 2000000 FF 2F 00\n");
}

}  // namespace
