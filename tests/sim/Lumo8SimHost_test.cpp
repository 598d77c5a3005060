// lumo8-sim as a process behind its socket port.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "DeviceCable.h"
#include "TempFolder.h"

namespace {

// LUMO_BIN_DIR is a macro given by the build, so the test runs the program at that fixed place and
// not one found through PATH.
const std::string kSimulator = std::string(LUMO_BIN_DIR) + "/lumo8-sim";

// The simulator started with its socket folder in a temporary folder; killed if still running.
class CSimProcess {
 public:
  // underShell: started by a shell that waits for it, so that the test can kill the simulator's
  // parent; Signal and Wait then act on the shell.
  CSimProcess(const std::string& socketFolder, std::vector<std::string> args, bool underShell = false) {
    // Both pipes exist before the fork so that parent and child share them. If either cannot be
    // made, nothing is started and pid_ stays -1, which makes the destructor skip the kill.
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      dup2(err[1], STDERR_FILENO);
      close(out[0]);
      close(err[0]);
      // Set in the child after the fork, so the test's own environment stays as it was and each
      // simulator gets its own folder.
      setenv("LUMO_MIDI_SOCKET_DIR", socketFolder.c_str(), 1);
      // With sh -c, the first argument after the script becomes $0 and the rest "$@", so
      // {"--name", "Kept"} runs as lumo8-sim --name Kept --parent <shell's number>. The & and wait
      // keep the shell alive as a separate parent process.
      std::string shell = "/bin/sh", dashC = "-c", script = "\"$0\" \"$@\" --parent $$ & wait";
      std::vector<char*> argv;
      if (underShell) argv = {shell.data(), dashC.data(), script.data()};
      argv.push_back(const_cast<char*>(kSimulator.c_str()));
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      // Reached only when execv fails. _exit leaves out the exit handlers and buffered output
      // copied from the test process, and Wait then reports 127.
      _exit(127);
    }
    // The parent must give up its copies of the write ends: while one is open, reading never meets
    // the end of the output and ReadAll would block for good.
    close(out[1]);
    close(err[1]);
    out_ = out[0];
    err_ = err[0];
  }
  ~CSimProcess() {
    // Once Wait has collected the process its number may belong to another one, so exited_ guards
    // the kill. Under a shell this ends the shell, and the simulator follows through --parent.
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
    if (err_ >= 0) close(err_);
  }

  // The first line on stdout, or "" after 10 s.
  std::string FirstLine() {
    // Takes one byte at a time so that nothing after the newline is swallowed; RestOfOutput finds
    // it still in the pipe. The newline itself is dropped.
    std::string line;
    char c;
    pollfd p{out_, POLLIN, 0};
    while (poll(&p, 1, 10000) > 0 && read(out_, &c, 1) == 1 && c != '\n') line += c;
    return line;
  }
  std::string RestOfOutput() { return ReadAll(out_); }
  // True once every process holding its stdout has ended (the simulator last), within timeoutMs.
  bool OutputClosedWithin(int timeoutMs) {
    // Under a shell the simulator is a grandchild, which waitpid cannot wait for. The pipe's end
    // stands in for it: read returns 0 once the last copy of the write end is closed. Output
    // arriving before that is thrown away.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    char buffer[256];
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd p{out_, POLLIN, 0};
      if (poll(&p, 1, 50) > 0 && read(out_, buffer, sizeof buffer) == 0) return true;
    }
    return false;
  }
  std::string Errors() { return ReadAll(err_); }

  // Exit code, or -1 when it did not end within 10 s.
  int Wait() {
    // 1000 tries with 10 ms between them make the 10 s. WNOHANG keeps a process that hangs from
    // hanging the test as well.
    for (int i = 0; i < 1000; ++i) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        // Death by a signal is reported the way a shell does it: SIGKILL is 9, so the result is
        // 137.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      usleep(10000);
    }
    return -1;
  }
  void Signal(int signal) { kill(pid_, signal); }

 private:
  static std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    // Blocks until the writing side is closed, so the tests call it after Wait has seen the
    // process end.
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    return text;
  }
  pid_t pid_ = -1;
  int out_ = -1, err_ = -1;
  bool exited_ = false;
};

int Connect(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The structure starts zeroed and the last byte is never written, so the path stays terminated
  // even if it is cut.
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Reads until count bytes came or 5 s passed.
Bytes ReadBytes(int fd, std::size_t count) {
  // Returns what it has on a timeout or a closed connection, so a missing reply shows up as a
  // short result in the comparison.
  Bytes bytes;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (bytes.size() < count && std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    std::uint8_t buffer[4096];
    // Never asks for more than is still wanted; bytes of the next reply stay in the socket for the
    // next call.
    const ssize_t n = read(fd, buffer, std::min(sizeof buffer, count - bytes.size()));
    if (n <= 0) break;
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  return bytes;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

const Bytes kIdentityRequest = Msg({0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7});
// The device confirms this message by sending the same nine bytes back. The byte before F7 is the
// one that differs, 00 instead of 01, when bulk mode is refused.
const Bytes kBulkOn = Msg({0xF0, 0x43, 0x10, 0x5F, 0x00, 0x00, 0x00, 0x01, 0xF7});

}  // namespace

TEST(Lumo8SimHost, AnswersOverItsSocketAndOnSigtermWritesItsFilesAndRemovesTheSocket) {
  CTempFolder temp;
  const std::string memory = temp / "in.blk";
  std::filesystem::copy_file(std::string(LUMO_FIXTURES_DIR) + "/sim/smf1002-song4.blk", memory);
  CSimProcess sim(temp / "sockets", {"--name", "Bench Unit", "--memory", memory, "--save-memory", temp / "out.blk",
                                     "--stats", temp / "stats.json"});
  const std::string socketPath = temp / "sockets/Bench Unit.sock";
  // The line doubles as the signal that the socket is ready; connecting before it came could fail.
  ASSERT_EQ(sim.FirstLine(), "listening " + socketPath);

  // Like the port library: IN reads only, OUT writes only and shuts its reading side at once.
  const int in = Connect(socketPath);
  const int out = Connect(socketPath);
  ASSERT_GE(in, 0);
  ASSERT_GE(out, 0);
  shutdown(out, SHUT_RD);
  ASSERT_EQ(write(out, kIdentityRequest.data(), kIdentityRequest.size()), 6);
  EXPECT_EQ(ReadBytes(in, 15), Msg({0xF0, 0x7E, 0x7F, 0x06, 0x02, 0x43, 0x00, 0x41, 0x02, 0x55, 0x01, 0x00, 0x00, 0x00, 0xF7}));

  // A new song replaces song 4 of the loaded memory.
  ASSERT_EQ(write(out, kBulkOn.data(), kBulkOn.size()), 9);
  // Waiting for the confirmation makes sure bulk mode is on before the block goes out.
  EXPECT_EQ(ReadBytes(in, 9), kBulkOn);
  const Bytes block = SongBlock(3, 0, 0x2A);
  ASSERT_EQ(write(out, block.data(), block.size()), 158);
  const Bytes listRequest = Msg({0xF0, 0x43, 0x20, 0x5F, 0x05, 0x00, 0x00, 0xF7});
  ASSERT_EQ(write(out, listRequest.data(), listRequest.size()), 8);
  const Bytes list = ReadBytes(in, 331);  // answered only after the block went in
  ASSERT_EQ(list.size(), 331u);
  // The reply has 9 bytes in front of its 16-byte entries, and byte 9 of an entry is the low part
  // of its block count, so song index 3 is read at 9 + 48 + 9 = 66.
  EXPECT_EQ(list[9 + 16 * 3 + 9], 1);  // song 4 now has one block
  close(in);
  close(out);

  sim.Signal(SIGTERM);
  EXPECT_EQ(sim.Wait(), 0);
  EXPECT_EQ(sim.RestOfOutput(), "");
  EXPECT_FALSE(std::filesystem::exists(socketPath));

  Bytes saved;
  ASSERT_TRUE(ReadWholeFile(temp / "out.blk", saved));
  sim::CLumo8Memory reloaded;
  sim::CMemoryLoadReport report;
  ASSERT_TRUE(reloaded.LoadBulkFile(saved, report));
  // The fixture has 14 blocks for this song; finding one shows that the new block replaced them
  // and did not join them.
  ASSERT_EQ(reloaded.Blocks({sim::EItemKind::Song, 3}).size(), 1u);
  EXPECT_EQ(Bytes(reloaded.Blocks({sim::EItemKind::Song, 3})[0].begin(), reloaded.Blocks({sim::EItemKind::Song, 3})[0].end()), block);

  const std::string stats = ReadText(temp / "stats.json");
  // The totals follow from the exchange above: four messages of 6 + 9 + 158 + 8 = 181 bytes came
  // in, and replies of 15 + 9 + 331 = 355 bytes went out. Changing a message here changes these
  // numbers.
  for (const char* field : {"\"messages_in\": 4", "\"blocks_in\": 1", "\"checksum_errors\": 0", "\"overruns\": 0",
                            "\"memory_full_drops\": 0", "\"bytes_in\": 181", "\"bytes_out\": 355", "\"unexpected_messages\": 0"}) {
    EXPECT_NE(stats.find(field), std::string::npos) << field << " in " << stats;
  }
}

TEST(Lumo8SimHost, SigintStopsItTooAndAStaleSocketIsReplaced) {
  CTempFolder temp;
  std::filesystem::create_directories(temp / "sockets");
  {
    // A socket file nobody listens on, as a killed simulator leaves it.
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = temp / "sockets/LUMO8 Simulator.sock";
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Closing a bound socket does not remove its file, so the path remains and connecting to it is
    // refused.
    close(fd);
  }
  CSimProcess sim(temp / "sockets", {});
  ASSERT_EQ(sim.FirstLine(), "listening " + temp / "sockets/LUMO8 Simulator.sock");

  // Started after the first has reported that it listens, so there is no race for the name: this
  // one meets a live socket, unlike the stale one above.
  CSimProcess second(temp / "sockets", {});
  EXPECT_EQ(second.Wait(), 1);
  EXPECT_NE(second.Errors().find("in use"), std::string::npos);

  sim.Signal(SIGINT);
  EXPECT_EQ(sim.Wait(), 0);
  EXPECT_FALSE(std::filesystem::exists(temp / "sockets/LUMO8 Simulator.sock"));
}

// With --parent it never outlives the program that started it: when that program is killed
// outright (or any other process it was given ends), it stops as on SIGTERM, writing its memory
// and removing its socket, within a moment.
TEST(Lumo8SimHost, EndsAsOnSigtermOnceTheProcessGivenAsItsParentEnds) {
  for (const bool itsOwnParent : {true, false}) {
    SCOPED_TRACE(itsOwnParent ? "its own parent" : "another process");
    CTempFolder temp;
    std::vector<std::string> args{"--name", "Kept", "--save-memory", temp / "memory.blk"};
    pid_t other = -1;
    if (!itsOwnParent) {
      other = fork();
      if (other == 0) {
        // The sleep ends by itself after a minute, so a failed assertion further down leaves no
        // process behind for long.
        execl("/bin/sleep", "sleep", "60", static_cast<char*>(nullptr));
        _exit(127);
      }
      args.insert(args.end(), {"--parent", std::to_string(other)});
    }
    // The shell script adds --parent itself, which is why args carries that option only in the
    // other case.
    CSimProcess sim(temp / "sockets", args, itsOwnParent);
    const std::string socketPath = temp / "sockets/Kept.sock";
    ASSERT_EQ(sim.FirstLine(), "listening " + socketPath);
    if (itsOwnParent) {
      sim.Signal(SIGKILL);
      EXPECT_EQ(sim.Wait(), 128 + SIGKILL);
    } else {
      kill(other, SIGKILL);
      // A killed process keeps its number until it is collected, so without this call it could
      // still look alive to the simulator.
      waitpid(other, nullptr, 0);
    }
    // Must come before the file checks: the socket is removed and the memory written while the
    // simulator is ending.
    EXPECT_TRUE(sim.OutputClosedWithin(3000));
    EXPECT_FALSE(std::filesystem::exists(socketPath));
    EXPECT_TRUE(std::filesystem::exists(temp / "memory.blk"));
    // Here the simulator is a direct child and its exit code can be read; in the other case Wait
    // has already collected the shell.
    if (!itsOwnParent) {
      EXPECT_EQ(sim.Wait(), 0);
    }
  }
}

TEST(Lumo8SimHost, BadOptionsEndWithAMessageAndHelpDescribesThem) {
  CTempFolder temp;
  const std::vector<std::vector<std::string>> bad = {
      {"--fault", "loud"}, {"--baud", "fast"}, {"--name"}, {"--color"}, {"--memory", temp / "missing.blk"},
      {"--parent", "0"}, {"--parent", "12x"},
  };
  for (const auto& args : bad) {
    CSimProcess sim(temp / "sockets", args);
    // Exit code 2 stands for options that cannot be used, while the failures to start, such as a
    // socket in use, give 1.
    EXPECT_EQ(sim.Wait(), 2) << args[0];
    EXPECT_EQ(sim.Errors().rfind("lumo8-sim: ", 0), 0u) << args[0];
    EXPECT_EQ(sim.RestOfOutput(), "") << args[0];
  }
  // A parent that has ended already: nothing to run for.
  CSimProcess orphan(temp / "sockets", {"--parent", "1073741824"});
  // The number is 2 to the power of 30, above the highest process number Linux gives out, so it
  // cannot belong to a running process.
  EXPECT_EQ(orphan.Wait(), 1);
  EXPECT_EQ(orphan.Errors(), "lumo8-sim: no process 1073741824 to end with\n");
  CSimProcess help(temp / "sockets", {"--help"});
  EXPECT_EQ(help.Wait(), 0);
  const std::string usage = help.RestOfOutput();
  for (const char* word : {"--memory", "--save-memory", "--stats", "--baud", "--active-sensing", "--parent", "drop-after:N", "endless-dump"}) {
    EXPECT_NE(usage.find(word), std::string::npos) << word;
  }
}

TEST(Lumo8SimHost, DeviceOptionsReachTheDevice) {
  // An empty request means that nothing is sent and the device has to speak first, as it does with
  // active sensing.
  struct CCase {
    std::vector<std::string> args;
    Bytes request;
    Bytes expected;
  };
  const std::vector<CCase> cases = {
      {{"--active-sensing"}, {}, Msg({0xFE})},
      {{"--fault", "no-bulk-mode"}, kBulkOn, Msg({0xF0, 0x43, 0x10, 0x5F, 0x00, 0x00, 0x00, 0x00, 0xF7})},
      {{"--fault", "noise", "--baud", "62500"}, kBulkOn, Msg({0xB0, 0x01, 0x40, 0xF0, 0x43, 0x10, 0x5F, 0x00, 0x00, 0x00, 0x01, 0xF7})},
  };
  for (const CCase& c : cases) {
    SCOPED_TRACE(c.args[0]);
    CTempFolder temp;
    CSimProcess sim(temp / "sockets", c.args);
    const std::string line = sim.FirstLine();
    ASSERT_EQ(line.rfind("listening ", 0), 0u);
    // "listening " is ten characters long, and the assertion before has made sure they are there;
    // the rest is the socket path.
    const int fd = Connect(line.substr(10));
    ASSERT_GE(fd, 0);
    if (!c.request.empty()) {
      ASSERT_EQ(write(fd, c.request.data(), c.request.size()), static_cast<ssize_t>(c.request.size()));
    }
    EXPECT_EQ(ReadBytes(fd, c.expected.size()), c.expected);
    close(fd);
    sim.Signal(SIGTERM);
    EXPECT_EQ(sim.Wait(), 0);
  }
}
