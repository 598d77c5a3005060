// lumodesk --demo: the program talks to a simulated LUMO8 with the demo memory for that run, the
// user's settings stay as they were, and the simulator ends with the program.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"

namespace {

namespace fs = std::filesystem;

// Starts the desktop program in demo mode and follows it from outside, through Linux's /proc: the
// program's only child is the simulator, whose command line and environment give the memory file
// and the socket folder. With that folder a second program can reach the same simulator, and the
// tests can look for its socket file. These details must be read while the simulator runs, because
// its /proc entries go away with it. One test then stops the program normally and the other kills
// it, and both wait for the simulator to end.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// /proc's NUL-separated lists (cmdline, environ) as strings.
std::vector<std::string> NulSeparated(const fs::path& path) {
  std::vector<std::string> items;
  std::istringstream in(ReadAll(path));
  for (std::string item; std::getline(in, item, '\0');) items.push_back(item);
  return items;
}

// Reads the kernel's list for the main thread, where the task id equals the process id, so a child
// started by another thread would not be listed. A process that is gone gives an empty list.
std::vector<pid_t> Children(pid_t pid) {
  std::istringstream in(ReadAll("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children"));
  std::vector<pid_t> pids;
  for (pid_t child; in >> child;) pids.push_back(child);
  return pids;
}

// Polls up to 100 times, 20 ms apart, so it gives up after about two seconds. The exe link cannot
// be read once the process is gone or a zombie, and a different file name means the number now
// belongs to another process; both count as ended.
bool Ended(pid_t pid) {
  for (int i = 0; i < 100; ++i) {
    std::error_code error;
    const fs::path exe = fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
    if (error || exe.filename() != "lumo8-sim") return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

TEST(DemoMode, TheProgramTalksToASimulatorWithTheDemoMemoryThatEndsWithIt) {
  // mkdtemp replaces the X's in place, so the template has to be a writable array and not a string
  // literal.
  char folderTemplate[] = "/tmp/lumodesk-demo-test-XXXXXX";
  ASSERT_NE(mkdtemp(folderTemplate), nullptr);
  const fs::path folder = folderTemplate;
  fs::create_directories(folder / "runtime");
  // XDG_RUNTIME_DIR must be accessible to its owner only, while create_directories leaves the mode
  // to the umask.
  fs::permissions(folder / "runtime", fs::perms::owner_all);
  const std::string userSettings =
      "[MidiDevice]\nMidiInDevice=USB MIDI Interface\nMidiOutDevice=USB MIDI Interface\n[Other]\nKept=1\n";
  std::ofstream(folder / "user.ini") << userSettings;

  // The socket folder given here is the user's own. The demo must not use it, which is checked
  // below against the simulator's environment.
  Environment env{{"LUMODESK_SETTINGS", (folder / "user.ini").string()},
                  {"XDG_RUNTIME_DIR", (folder / "runtime").string()},
                  {"LUMO_MIDI_SOCKET_DIR", (folder / "user-sockets").string()},
                  {"QT_QPA_PLATFORM", "offscreen"}};
  CBackgroundProcess program;
  ASSERT_TRUE(program.Start(std::string(LUMO_BIN_DIR) + "/lumodesk", {"--demo", "--print-ready"}, env, "ready", 30000,
                            ErrorOutput::Shown));

  const std::vector<pid_t> children = Children(program.Pid());
  ASSERT_EQ(children.size(), 1u);
  const pid_t simulator = children.front();
  const std::string proc = "/proc/" + std::to_string(simulator);
  EXPECT_EQ(fs::read_symlink(proc + "/exe").filename(), "lumo8-sim");
  const std::vector<std::string> args = NulSeparated(proc + "/cmdline");
  const auto memory = std::find(args.begin(), args.end(), "--memory");
  // Two checks, since the option may be absent or may be the last argument; memory[1] is valid
  // only after both.
  ASSERT_NE(memory, args.end());
  ASSERT_NE(memory + 1, args.end());
  EXPECT_EQ(fs::path(memory[1]).filename(), "demo.BLK");
  std::string sockets;
  for (const std::string& variable : NulSeparated(proc + "/environ"))
    if (variable.rfind("LUMO_MIDI_SOCKET_DIR=", 0) == 0) sockets = variable.substr(21);
  EXPECT_NE(sockets, (folder / "user-sockets").string());
  // An absent variable would leave the string empty and pass the comparison above, so emptiness is
  // checked separately.
  EXPECT_FALSE(sockets.empty());

  // The same simulator answers another program: the demo memory's songs are on it.
  const CProcessResult status =
      RunProcess(std::string(LUMO_BIN_DIR) + "/lumodesk-cli", {"--port", "LUMO8 Demo", "status"},
                 {{"LUMO_MIDI_SOCKET_DIR", sockets}, {"LUMODESK_SETTINGS", (folder / "cli.ini").string()},
                  {"XDG_RUNTIME_DIR", (folder / "runtime").string()}},
                 30000);
  EXPECT_EQ(status.exitCode, 0) << status.err;
  const std::string demo = ReadAll(memory[1]);
  ASSERT_GE(demo.size(), 20u * 16);
  int demoSongs = 0, deviceSongs = 0;
  // The file starts with 20 entries of 16 bytes, and a song counts as present when byte 8 or 9 of
  // its entry is not zero. For song 3 those are bytes 56 and 57.
  for (int song = 0; song < 20; ++song) demoSongs += (demo[16 * song + 8] | demo[16 * song + 9]) != 0;
  std::istringstream lines(status.out);
  for (std::string line; std::getline(lines, line);)
    deviceSongs += line.rfind("song", 0) == 0 && !line.ends_with(" 0.0%");
  EXPECT_GT(demoSongs, 0);
  // The number of songs the device reports with a size above 0.0% must equal the number in the
  // file, and the check before it keeps 0 == 0 from passing.
  EXPECT_EQ(deviceSongs, demoSongs) << status.out;

  EXPECT_EQ(program.Stop(), 0);
  EXPECT_TRUE(Ended(simulator));
  // The run's settings were a copy: the user's ports and entries are as they were.
  EXPECT_EQ(ReadAll(folder / "user.ini"), userSettings);
  fs::remove_all(folder);
}

// Killed outright, the program cannot stop its simulator; the simulator sees it gone and ends by
// itself, removing its socket.
TEST(DemoMode, TheSimulatorEndsWhenTheProgramIsKilled) {
  char folderTemplate[] = "/tmp/lumodesk-demo-test-XXXXXX";
  ASSERT_NE(mkdtemp(folderTemplate), nullptr);
  const fs::path folder = folderTemplate;
  fs::create_directories(folder / "runtime");
  fs::permissions(folder / "runtime", fs::perms::owner_all);
  // The run folder the killed program leaves behind goes into this test's own.
  const Environment env{{"LUMODESK_SETTINGS", (folder / "user.ini").string()},
                        {"XDG_RUNTIME_DIR", (folder / "runtime").string()},
                        {"TMPDIR", folder.string()},
                        {"QT_QPA_PLATFORM", "offscreen"}};
  CBackgroundProcess program;
  ASSERT_TRUE(program.Start(std::string(LUMO_BIN_DIR) + "/lumodesk", {"--demo", "--print-ready"}, env, "ready", 30000,
                            ErrorOutput::Shown));
  const std::vector<pid_t> children = Children(program.Pid());
  ASSERT_EQ(children.size(), 1u);
  const pid_t simulator = children.front();
  // Taken before the kill, because the simulator's environment cannot be read after it has ended.
  std::string sockets;
  for (const std::string& variable : NulSeparated("/proc/" + std::to_string(simulator) + "/environ"))
    if (variable.rfind("LUMO_MIDI_SOCKET_DIR=", 0) == 0) sockets = variable.substr(21);
  const fs::path socket = fs::path(sockets) / "LUMO8 Demo.sock";
  // Without this check a wrong path would make the later test for the socket's removal pass for
  // nothing.
  ASSERT_TRUE(fs::exists(socket));

  // SIGKILL cannot be caught, so none of the program's own cleanup runs.
  program.Signal(SIGKILL);
  EXPECT_TRUE(Ended(simulator));
  // Looked at only after the wait for the simulator's end, which gives it time to remove the
  // socket.
  EXPECT_FALSE(fs::exists(socket));
  fs::remove_all(folder);
}

}  // namespace
