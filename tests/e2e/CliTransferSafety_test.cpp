// What lumodesk-cli leaves behind when things go wrong around a transfer: a second program on the
// same device, a device that never stops dumping or a cable shared with other SysEx, and a user
// who stops the program half way. Real processes, through PortLink, against lumo8-sim.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "SimulatorSandbox.h"

namespace {

namespace fs = std::filesystem;

const std::string kCli = std::string(LUMO_BIN_DIR) + "/lumodesk-cli";
const std::string kFixtures = std::string(LUMO_FIXTURES_DIR) + "/app/";
const std::string kPortName = "LUMO8 Sim";
// 41 blocks in use; song 1 holds 37 of them.
const std::string kMemory = kFixtures + "song1004.blk";
const std::string kInUse =
    "lumodesk-cli: The MIDI port \"LUMO8 Sim\" is in use by another program. Quit any applications using the "
    "device.\n";
const std::string kNotReceived = "lumodesk-cli: The bulk file cannot be properly received.\n";

long long NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::vector<uint8_t> Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::map<std::string, uint64_t> ReadStats(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  const std::string json = text.str();
  std::map<std::string, uint64_t> stats;
  const std::regex field("\"([a-z_]+)\"\\s*:\\s*([0-9]+)");
  for (auto it = std::sregex_iterator(json.begin(), json.end(), field); it != std::sregex_iterator(); ++it) {
    stats[(*it)[1]] = std::stoull((*it)[2]);
  }
  return stats;
}

// Whether some program holds a lock in this run-time folder: once it does, it has its port and
// catches the stop signals.
bool SomePortLocked(const fs::path& runtimeFolder) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(runtimeFolder / "lumodesk-locks", error)) {
    const int fd = open(entry.path().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    const bool held = flock(fd, LOCK_SH | LOCK_NB) != 0;
    close(fd);
    if (held) return true;
  }
  return false;
}

bool WaitUntilPortLocked(const fs::path& runtimeFolder, int timeoutMs = 30000) {
  const long long deadline = NowMs() + timeoutMs;
  while (NowMs() < deadline) {
    if (SomePortLocked(runtimeFolder)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

class CliTransferSafety : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(sandbox.Create("lumo-safe")); }

  void StartSimulator(std::vector<std::string> arguments) {
    arguments.insert(arguments.end(), {"--memory", kMemory, "--stats", sandbox.Path("stats.json")});
    ASSERT_TRUE(sandbox.StartSimulator(kPortName, arguments));
  }
  std::vector<std::string> WithPort(std::vector<std::string> args) {
    args.insert(args.begin(), {"--port", kPortName});
    return args;
  }
  CProcessResult Cli(const std::vector<std::string>& args) {
    return RunProcess(kCli, WithPort(args), sandbox.ProgramEnvironment());
  }

  CSimulatorSandbox sandbox;
};

// --- One program at a time on a device's ports -------------------------------------------------

TEST_F(CliTransferSafety, ASecondProgramOnTheSamePortIsRefusedAndTheFirstOneSendsUndisturbed) {
  StartSimulator({});
  // The device's own backup: every record of it is a block the device takes without complaint.
  const std::string backup = sandbox.Path("CLEAN.BLK");
  ASSERT_EQ(Cli({"save", backup}).exitCode, 0);
  const size_t records = (fs::file_size(backup) - 1376) / 208;
  CSignalledProcess send;
  ASSERT_TRUE(send.Start(kCli, WithPort({"send", backup, "--yes"}), sandbox.ProgramEnvironment()));
  ASSERT_TRUE(WaitUntilPortLocked(sandbox.Folder()));

  const long long started = NowMs();
  CProcessResult status = Cli({"status"});
  EXPECT_EQ(status.exitCode, 1);
  EXPECT_EQ(status.err, kInUse);
  EXPECT_EQ(status.out, "");
  // Refused before the handshake could even begin, not after a time-out.
  EXPECT_LT(NowMs() - started, 10000);

  CProcessResult sent = send.Wait();
  EXPECT_EQ(sent.exitCode, 0) << sent.err;
  EXPECT_EQ(sent.out, "Transmission complete.\n");
  ASSERT_EQ(sandbox.StopSimulator(), 0);
  // Not one byte of the refused program reached the device: nothing unexpected, bulk mode held.
  const std::map<std::string, uint64_t> stats = ReadStats(sandbox.Path("stats.json"));
  ASSERT_EQ(stats.count("unexpected_messages"), 1u);
  EXPECT_EQ(stats.at("unexpected_messages"), 0u);
  EXPECT_EQ(stats.at("blocks_in"), records);
}

TEST_F(CliTransferSafety, SimulatorsOfOneNameInTwoSocketFoldersAreTwoDevices) {
  StartSimulator({"--fault", "endless-dump"});
  CSimulatorSandbox other;
  ASSERT_TRUE(other.Create("lumo-safe2"));
  ASSERT_TRUE(other.StartSimulator(kPortName));
  // The same user's run-time folder, so both programs see each other's locks.
  Environment otherEnvironment = other.ProgramEnvironment();
  otherEnvironment["XDG_RUNTIME_DIR"] = sandbox.Folder().string();

  CSignalledProcess save;
  ASSERT_TRUE(save.Start(kCli, WithPort({"save", sandbox.Path("B.BLK")}), sandbox.ProgramEnvironment()));
  ASSERT_TRUE(WaitUntilPortLocked(sandbox.Folder()));
  CProcessResult status = RunProcess(kCli, WithPort({"status"}), otherEnvironment);
  EXPECT_EQ(status.exitCode, 0) << status.err;
  save.Signal(SIGINT);
  EXPECT_EQ(save.Wait().exitCode, 130);
}

// --- Every wait is bounded in time -------------------------------------------------------------

TEST_F(CliTransferSafety, ADumpThatNeverEndsIsGivenUpWithinTheTimeItsListsAllow) {
  StartSimulator({"--fault", "endless-dump"});
  struct {
    std::vector<std::string> args;
    std::string output;
  } cases[] = {{{"save", sandbox.Path("ENDLESS.BLK")}, "ENDLESS.BLK"},
               {{"convert", "1", sandbox.Path("ENDLESS.MID")}, "ENDLESS.MID"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    const long long started = NowMs();
    CProcessResult run = Cli(c.args);
    const long long took = NowMs() - started;
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, kNotReceived);
    // 44 blocks allow about 12 s; generous for a loaded machine, far from the minutes it took.
    EXPECT_LT(took, 60000);
    EXPECT_FALSE(fs::exists(sandbox.Path(c.output)));
    std::printf("[ measured ] %s against an endless dump gave up after %lld ms\n", c.args[0].c_str(), took);
  }
}

TEST_F(CliTransferSafety, SysExOfAnotherProgramOnTheCableDoesNotKeepADumpGoing) {
  StartSimulator({"--fault", "chatter"});
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"save", sandbox.Path("CHATTER.BLK")},
        std::vector<std::string>{"convert", "1", sandbox.Path("CHATTER.MID")}}) {
    SCOPED_TRACE(args[0]);
    // The list requests pass over the chatter in front of their replies: one try is enough.
    const long long started = NowMs();
    const CProcessResult run = Cli(args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_LT(NowMs() - started, 60000);
    std::printf("[ measured ] %s with chatter on the cable took %lld ms\n", args[0].c_str(), NowMs() - started);
  }
  // The song came whole: the same file as from a backup of a quiet device.
  CProcessResult offline = RunProcess(kCli, {"blk2smf", kMemory, "1", sandbox.Path("OFFLINE.MID")}, {});
  ASSERT_EQ(offline.exitCode, 0) << offline.err;
  EXPECT_EQ(Contents(sandbox.Path("CHATTER.MID")), Contents(sandbox.Path("OFFLINE.MID")));
}

// --- Interruptions leave nothing behind --------------------------------------------------------

struct CInterruption {
  const char* name;
  // "OUT" stands for the output file, "MEMORY" for a backup of the fixture, "SMF" for a MIDI file.
  std::vector<std::string> args;
  int signal;
  int exitCode;
  // What it says about the device's memory; empty when nothing of it changed.
  std::string said = "";
  // From the port's lock to the signal: into the transfer itself.
  int stopAfterMs = 1200;
};

class InterruptedTransfer : public CliTransferSafety, public ::testing::WithParamInterface<CInterruption> {};

TEST_P(InterruptedTransfer, StopsCleanlyExitsAsTheSignalAndTheNextCommandWorksAtOnce) {
  const CInterruption& c = GetParam();
  // What the sends send: the device's own backup of the fixture, which every check lets through.
  const std::string backup = sandbox.Path("MEMORY.BLK");
  StartSimulator({});
  ASSERT_EQ(Cli({"save", backup}).exitCode, 0);
  ASSERT_EQ(sandbox.StopSimulator(), 0);
  // A dump that never ends keeps a save or convert running for as long as the test needs.
  StartSimulator({"--fault", "endless-dump"});
  const std::string out = sandbox.Path("OLD.OUT");
  const std::vector<uint8_t> old = {'o', 'l', 'd'};
  std::ofstream(out, std::ios::binary).write(reinterpret_cast<const char*>(old.data()), 3);
  std::vector<std::string> args = c.args;
  for (std::string& arg : args) {
    if (arg == "OUT") arg = out;
    if (arg == "MEMORY") arg = backup;
    if (arg == "SMF") arg = std::string(LUMO_FIXTURES_DIR) + "/smfimport/smf1001.mid";  // 80 blocks
  }
  args.push_back("--yes");
  const std::vector<std::string> before = sandbox.FilesWritten();

  CSignalledProcess run;
  ASSERT_TRUE(run.Start(kCli, WithPort(args), sandbox.ProgramEnvironment()));
  ASSERT_TRUE(WaitUntilPortLocked(sandbox.Folder()));
  // Into the transfer itself: connecting and the lists take well under a second, a one-song send
  // checks the file and reads both lists twice first (about two seconds), then sends song 1's 37
  // blocks in 2.2 s.
  std::this_thread::sleep_for(std::chrono::milliseconds(c.stopAfterMs));
  run.Signal(c.signal);
  const long long signalled = NowMs();
  CProcessResult result = run.Wait();
  const long long stopped = NowMs() - signalled;
  EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, c.said);
  EXPECT_EQ(Contents(out), old);
  EXPECT_EQ(sandbox.FilesWritten(), before);

  // The device was taken out of bulk mode and has stopped dumping: the next command is answered.
  const long long started = NowMs();
  CProcessResult status = Cli({"status"});
  const long long took = NowMs() - started;
  EXPECT_EQ(status.exitCode, 0) << status.err;
  EXPECT_LT(took, 20000);

  // Once more, on a device that then says in what mode the stopped command left it.
  StartSimulator({"--fault", "endless-dump"});
  CSignalledProcess again;
  ASSERT_TRUE(again.Start(kCli, WithPort(args), sandbox.ProgramEnvironment()));
  ASSERT_TRUE(WaitUntilPortLocked(sandbox.Folder()));
  std::this_thread::sleep_for(std::chrono::milliseconds(c.stopAfterMs));
  again.Signal(c.signal);
  EXPECT_EQ(again.Wait().exitCode, c.exitCode);
  ASSERT_EQ(sandbox.StopSimulator(), 0);
  const std::map<std::string, uint64_t> stats = ReadStats(sandbox.Path("stats.json"));
  ASSERT_EQ(stats.count("bulk_mode"), 1u);
  EXPECT_EQ(stats.at("bulk_mode"), 0u);
  std::printf("[ measured ] %s: stopped %lld ms after the signal; the next status took %lld ms\n", c.name, stopped,
              took);
}

INSTANTIATE_TEST_SUITE_P(
    SaveConvertAndSend, InterruptedTransfer,
    ::testing::Values(CInterruption{"SaveOnCtrlC", {"save", "OUT"}, SIGINT, 130},
                      CInterruption{"SaveOnTerminate", {"save", "OUT"}, SIGTERM, 143},
                      CInterruption{"SaveOnHangUp", {"save", "OUT"}, SIGHUP, 129},
                      CInterruption{"ConvertOnCtrlC", {"convert", "1", "OUT"}, SIGINT, 130},
                      CInterruption{"SendOnTerminate", {"send", "MEMORY"}, SIGTERM, 143,
                                    "lumodesk-cli: Stopped: the LUMO8 now holds only part of the bulk file; sending "
                                    "the file again restores it.\n"},
                      CInterruption{"SendOneSongOnCtrlC", {"send", "MEMORY", "--song", "1", "--to", "2"}, SIGINT,
                                    130,
                                    "lumodesk-cli: Stopped: song 2 of the LUMO8 was cleared, since it held only part "
                                    "of song 1.\n",
                                    3000},
                      CInterruption{"SendSmfOnHangUp", {"send-smf", "SMF", "5", "--verify"}, SIGHUP, 129,
                                    "lumodesk-cli: Stopped: song 5 of the LUMO8 was cleared, since it held only part "
                                    "of the MIDI file.\n"}),
    [](const ::testing::TestParamInfo<CInterruption>& info) { return std::string(info.param.name); });


// --- Stopped at the typed "yes" -----------------------------------------------------------------

// lumodesk-cli on a terminal of its own (a pseudo-terminal), as a user at the keyboard runs it.
class CTerminalRun {
 public:
  ~CTerminalRun() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }
  bool Start(const std::string& program, const std::vector<std::string>& args, const Environment& extra) {
    // Everything the child needs is made before the fork: after it only exec may run.
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
      const std::string entry = *e;
      if (!extra.count(entry.substr(0, entry.find('=')))) environment.push_back(entry);
    }
    for (const auto& [name, value] : extra) environment.push_back(name + "=" + value);
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> argPointers, envPointers;
    for (std::string& a : argv) argPointers.push_back(a.data());
    for (std::string& e : environment) envPointers.push_back(e.data());
    argPointers.push_back(nullptr);
    envPointers.push_back(nullptr);
    pid_ = forkpty(&master_, nullptr, nullptr, nullptr);
    if (pid_ == 0) {
      execve(program.c_str(), argPointers.data(), envPointers.data());
      _exit(127);
    }
    return pid_ > 0;
  }
  // Reads what the program writes until `text` has appeared; false when it did not in timeoutMs.
  bool WaitForOutput(const std::string& text, int timeoutMs) {
    const long long deadline = NowMs() + timeoutMs;
    while (output_.find(text) == std::string::npos) {
      if (NowMs() >= deadline || !ReadSome(static_cast<int>(deadline - NowMs()))) return false;
    }
    return true;
  }
  void Type(const std::string& keys) { [[maybe_unused]] ssize_t n = write(master_, keys.data(), keys.size()); }
  void Signal(int signal) { kill(pid_, signal); }
  // Its exit code as a shell gives it (128 + the signal that ended it), -1 when it did not end in
  // timeoutMs (it is then killed).
  int Wait(int timeoutMs) {
    const long long deadline = NowMs() + timeoutMs;
    for (;;) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        while (ReadSome(0)) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      if (NowMs() >= deadline) return -1;
      ReadSome(20);  // drained, so the program never blocks on a full terminal
    }
  }
  const std::string& Output() const { return output_; }

 private:
  bool ReadSome(int timeoutMs) {
    pollfd fd = {master_, POLLIN, 0};
    if (poll(&fd, 1, timeoutMs) <= 0) return false;
    char bytes[512];
    const ssize_t n = read(master_, bytes, sizeof bytes);
    if (n <= 0) return false;
    output_.append(bytes, static_cast<size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int master_ = -1;
  std::string output_;
};

struct CPromptStop {
  const char* name;
  const char* keys;  // typed at the question; empty: the signal is sent
  int signal;
  int exitCode;
};

class StoppedAtTheQuestion : public CliTransferSafety, public ::testing::WithParamInterface<CPromptStop> {};

TEST_P(StoppedAtTheQuestion, EndsAtOnceAsTheSignalSaysAndSendsNothing) {
  const CPromptStop& c = GetParam();
  StartSimulator({});
  // The device's own backup, which the send takes to its question.
  const std::string backup = sandbox.Path("MEMORY.BLK");
  ASSERT_EQ(Cli({"save", backup}).exitCode, 0);
  CTerminalRun run;
  ASSERT_TRUE(run.Start(kCli, WithPort({"send", backup}), sandbox.ProgramEnvironment()));
  ASSERT_TRUE(run.WaitForOutput("Type \"yes\" to go on: ", 60000)) << run.Output();
  if (*c.keys) {
    run.Type(c.keys);
  } else {
    run.Signal(c.signal);
  }
  // Without Enter: a read that only a line could end would keep it waiting until killed.
  EXPECT_EQ(run.Wait(20000), c.exitCode) << run.Output();
  EXPECT_EQ(run.Output().find("Transmission complete."), std::string::npos) << run.Output();
  EXPECT_EQ(run.Output().find("--yes"), std::string::npos) << run.Output();
  ASSERT_EQ(sandbox.StopSimulator(), 0);
  // Not one block reached the device, and it was taken out of bulk mode.
  const std::map<std::string, uint64_t> stats = ReadStats(sandbox.Path("stats.json"));
  ASSERT_EQ(stats.count("blocks_in"), 1u);
  EXPECT_EQ(stats.at("blocks_in"), 0u);
  ASSERT_EQ(stats.count("bulk_mode"), 1u);
  EXPECT_EQ(stats.at("bulk_mode"), 0u);
}

// A send into a slot that holds data asks at the keyboard, naming what is there.
TEST_F(CliTransferSafety, OneSongIntoASlotThatHoldsDataAsksAtTheTerminalNamingWhatIsThere) {
  StartSimulator({});
  const std::string backup = sandbox.Path("MEMORY.BLK");
  ASSERT_EQ(Cli({"save", backup, "--no-library"}).exitCode, 0);
  for (const char* answer : {"no\n", "yes\n"}) {
    SCOPED_TRACE(answer);
    CTerminalRun run;
    ASSERT_TRUE(run.Start(kCli, WithPort({"send", backup, "--song", "1", "--to", "1"}), sandbox.ProgramEnvironment()));
    ASSERT_TRUE(run.WaitForOutput("(37 blocks), which this send replaces. Type \"yes\" to go on: ", 60000))
        << run.Output();
    EXPECT_NE(run.Output().find("Song 1 of the LUMO8 holds \""), std::string::npos) << run.Output();
    run.Type(answer);
    const bool yes = answer[0] == 'y';
    EXPECT_EQ(run.Wait(60000), yes ? 0 : 1) << run.Output();
    EXPECT_EQ(run.Output().find("Transmission complete.") != std::string::npos, yes) << run.Output();
  }
  ASSERT_EQ(sandbox.StopSimulator(), 0);
  // Only the send that was confirmed reached the device.
  const std::map<std::string, uint64_t> stats = ReadStats(sandbox.Path("stats.json"));
  ASSERT_EQ(stats.count("blocks_in"), 1u);
  EXPECT_EQ(stats.at("blocks_in"), 37u);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, StoppedAtTheQuestion,
    ::testing::Values(CPromptStop{"CtrlCTyped", "\x03", SIGINT, 130}, CPromptStop{"Terminate", "", SIGTERM, 143},
                      CPromptStop{"HangUp", "", SIGHUP, 129}),
    [](const ::testing::TestParamInfo<CPromptStop>& info) { return std::string(info.param.name); });
}  // namespace
