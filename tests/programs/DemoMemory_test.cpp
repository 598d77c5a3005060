// The demo memory tool that scripts/run uses says what it made in one line, however many of the
// given files it leaves out, and lists a song under the name given before its file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "TempFolder.h"

namespace {

// Checks a command-line tool by its exit code, its two output streams and the memory file it
// writes. The tests pass the output path first and the MIDI inputs after it, run the tool through
// the fixture, then compare its text or read the file's bytes. Arguments it refuses must leave no
// file behind. SetUp asserts that the temporary folder was made, so no test body runs without it.
class DemoMemoryTool : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(folder_.Made()); }

  std::string Path(const std::string& name) const { return folder_.Path(name); }
  std::string WriteFile(const std::string& name, const std::string& bytes) const {
    return folder_.WriteText(name, bytes);
  }
  CProcessResult Run(const std::vector<std::string>& args) const {
    return RunProcess(std::string(LUMO_BIN_DIR) + "/lumodesk-demo-memory", args, {}, 60000);
  }

  CTempFolder folder_{"lumo-demo-memory"};
};

TEST_F(DemoMemoryTool, CountsFilesWithNothingToSendInItsOneSummaryLine) {
  const std::string notMidi = WriteFile("notes.mid", "not a MIDI file");
  const std::string empty = WriteFile("empty.mid", "");
  // One input has the wrong content and the other no content, yet both go into the same "nothing
  // to send" count, and the run still succeeds and writes its file.
  const CProcessResult run = Run({Path("demo.BLK"), notMidi, empty});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, "lumodesk-demo-memory: 0 songs and 2 user styles in " + Path("demo.BLK") +
                         "; left out: 2 with nothing to send\n");
  EXPECT_TRUE(std::filesystem::exists(Path("demo.BLK")));
}

TEST_F(DemoMemoryTool, PrintsOneLineForTheWholeSetOfPackagedMidiFiles) {
  std::vector<std::string> args{Path("demo.BLK")};
  const std::filesystem::path packaged = "/usr/share/games/openttd/baseset/openmsx";
  // The skip has to come before the loop, since directory_iterator throws when the folder does not
  // exist.
  if (!std::filesystem::is_directory(packaged)) GTEST_SKIP() << "scripts/setup installs the MIDI files";
  for (const auto& entry : std::filesystem::directory_iterator(packaged))
    if (entry.path().extension() == ".mid") args.push_back(entry.path().string());
  // The output path is in args too, so more than 21 entries means at least 21 MIDI files.
  ASSERT_GT(args.size(), 21u);
  const CProcessResult run = Run(args);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
  EXPECT_EQ(run.out.rfind("lumodesk-demo-memory: ", 0), 0u) << run.out;
  // Over two thirds of the memory the rest are left out, and the line says so.
  EXPECT_NE(run.out.find("; left out: "), std::string::npos) << run.out;
}

TEST_F(DemoMemoryTool, ListsASongUnderTheNameGivenBeforeItsFile) {
  const std::string fixtures = std::string(LUMO_FIXTURES_DIR) + "/song/";
  const CProcessResult run =
      Run({Path("demo.BLK"), "--name", "Daybreak", fixtures + "song1001.mid", fixtures + "song1002.mid"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::ifstream file(Path("demo.BLK"), std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(file), {}};
  // The name checks read two 16-byte entries, at offsets 0 and 16, each starting with its 8-byte
  // name. The size check comes first because substr throws when its start lies past the end.
  ASSERT_GT(bytes.size(), 32u);
  EXPECT_EQ(bytes.substr(0, 8), "Daybreak");
  EXPECT_EQ(bytes.substr(16, 8), "/M6!8sLq") << "the second file keeps the name it carries";
}

TEST_F(DemoMemoryTool, RefusesANameTheDeviceCannotShow) {
  const std::string song = std::string(LUMO_FIXTURES_DIR) + "/song/song1001.mid";
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"--name", "Midnight Sun", song}, "lumodesk-demo-memory: a song name is 1 to 8 plain characters: Midnight Sun\n"},
      {{"--name", "", song}, "lumodesk-demo-memory: a song name is 1 to 8 plain characters: \n"},
      {{song, "--name", "Daybreak"}, "lumodesk-demo-memory: --name needs a name and a file after it\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{Path("demo.BLK")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CProcessResult run = Run(args);
    EXPECT_EQ(run.exitCode, 2) << c.err;
    EXPECT_EQ(run.err, c.err);
    // All cases share one output path, so a file made by one refused run would fail the later
    // cases as well.
    EXPECT_FALSE(std::filesystem::exists(Path("demo.BLK"))) << c.err;
  }
}

}  // namespace
