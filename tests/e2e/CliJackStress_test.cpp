// lumodesk-cli over JACK as a busy desktop runs it: a private server in JACK's default
// (asynchronous) mode, stress-ng loading the CPUs this test runs on, and a 600-block memory sent
// and saved whole, ten times each. Blocks are lost on the way; what may never happen is a run
// that ends with exit code 0 while the device's memory or the saved file differs from the source.
//
// The load: stress-ng workers that run real-time (SCHED_FIFO) for 2 ms bursts, 10% of the time,
// above the clients' normal priority, so a client now and then misses a JACK cycle while the
// server goes on. Plain workers at the clients' priority, even at nice -15, lost no block in 1200;
// this one loses about one block in 200 (more with a smaller period or a longer burst).
//
// Label stress: left out of the usual runs (it takes several minutes); `ctest -L stress` runs it.
// LUMO_STRESS_RUNS sets the number of runs, LUMO_STRESS_WORKERS the stress-ng workers (one per CPU
// the test may use unless set), LUMO_STRESS_LOAD replaces the stress-ng options after them, and
// LUMO_STRESS_PERIOD the server's frames per cycle (256). Each run's outcome, the blocks the
// program found lost and its second tries are printed.

#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <regex>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BulkFileBytes.h"
#include "BulkFileLayout.h"
#include "ChildProcess.h"
#include "DataBlock.h"
#include "JackServer.h"
#include "Lumo8Memory.h"
#include "SimulatorSandbox.h"

namespace {

namespace fs = std::filesystem;
using Block = std::vector<uint8_t>;

const std::string kBin = LUMO_BIN_DIR;
const std::string kPortName = "LUMO8 Stress " + std::to_string(getpid());
const std::string kInPort = kPortName + ":out";
const std::string kOutPort = kPortName + " in:in";
constexpr int kBlocks = 600;

int FromEnvironment(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && std::atoi(value) > 0 ? std::atoi(value) : fallback;
}

int Runs() { return FromEnvironment("LUMO_STRESS_RUNS", 10); }

// Words of a variable, split at spaces; `fallback` when it is not set.
std::vector<std::string> WordsOf(const char* name, std::vector<std::string> fallback) {
  std::vector<std::string> words;
  const char* value = std::getenv(name);
  if (value == nullptr) return fallback;
  std::string word;
  for (const char* at = value;; ++at) {
    if (*at == ' ' || *at == '\0') {
      if (!word.empty()) words.push_back(word);
      word.clear();
      if (*at == '\0') break;
    } else {
      word += *at;
    }
  }
  return words;
}

// A bulk file of 600 song blocks, 30 for each of the 20 songs, with its lists.
void WriteMemoryOfSongBlocks(const std::string& path) {
  sim::CLumo8Memory memory;
  sim::CBlockData data{};
  for (int block = 0; block < kBlocks; ++block) {
    data.fill(static_cast<uint8_t>((block * 7) & 0x7F));
    memory.AppendBlock({sim::EItemKind::Song, block / 30},
                       sim::MakeBlock(0x01, static_cast<uint8_t>(block / 30), static_cast<uint8_t>(block % 30), data));
  }
  const std::vector<uint8_t> bytes = memory.SaveBulkFile();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

// Every data block of a bulk file (songs, styles, system), in file order.
std::vector<Block> AllBlocks(const std::vector<uint8_t>& bulk) {
  std::vector<Block> blocks;
  for (size_t at = kBulkRecordsOffset; at + kDataBlockSize <= bulk.size(); at += kBulkRecordSize) {
    if (bulk[at] == 0xF0) blocks.emplace_back(bulk.begin() + static_cast<long>(at),
                                              bulk.begin() + static_cast<long>(at + kDataBlockSize));
  }
  return blocks;
}

// How many of the source's blocks the copy lacks.
int BlocksLost(const std::vector<uint8_t>& source, const std::vector<uint8_t>& copy) {
  std::vector<Block> wanted = AllBlocks(source);
  std::vector<Block> held = AllBlocks(copy);
  std::sort(wanted.begin(), wanted.end());
  std::sort(held.begin(), held.end());
  std::vector<Block> missing;
  std::set_difference(wanted.begin(), wanted.end(), held.begin(), held.end(), std::back_inserter(missing));
  return static_cast<int>(missing.size());
}

// The CPUs this process may run on, as taskset writes them ("0,1").
std::string OurCpus(int& count) {
  cpu_set_t set;
  CPU_ZERO(&set);
  std::string list;
  count = 0;
  if (sched_getaffinity(0, sizeof set, &set) != 0) return list;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (!CPU_ISSET(cpu, &set)) continue;
    list += (list.empty() ? "" : ",") + std::to_string(cpu);
    ++count;
  }
  return list;
}

// How often the text matches.
int Count(const std::string& text, const std::regex& pattern) {
  return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), pattern), std::sregex_iterator()));
}

// The blocks the device lacked after each send of an item, as the program said ("holds 28 of its
// 30 blocks; sending it again.", "...; send it again or check the connection.").
int BlocksTheDeviceLacked(const std::string& said) {
  static const std::regex holds("holds (\\d+) of its (\\d+) blocks; send");
  int lacked = 0;
  for (auto it = std::sregex_iterator(said.begin(), said.end(), holds); it != std::sregex_iterator(); ++it)
    lacked += std::stoi((*it)[2]) - std::stoi((*it)[1]);
  return lacked;
}

struct CTally {
  int complete = 0;        // exit 0, equal to the source
  int afterRetry = 0;      // of those, how many needed a second try
  int reported = 0;        // failed with an exit code other than 0
  int silentLosses = 0;    // exit 0 and different: the fault this test is here for
  int leftovers = 0;       // failed, yet left a file behind
  int retries = 0;         // second and third tries the program made
  int blocksLost = 0;      // blocks the program found lost on the way (sends), or still lacking at the end
  void Count(int exitCode, bool equal, int triesAgain) {
    retries += triesAgain;
    if (exitCode != 0) {
      ++reported;
    } else if (equal) {
      ++complete;
      if (triesAgain > 0) ++afterRetry;
    } else {
      ++silentLosses;
    }
  }
  void Print(const char* what) const {
    std::printf("%s: %d complete (%d of them after a second try), %d failed and said so, %d ended 0 yet differ, "
                "%d failed leaving a file; %d tries again, %d blocks lost\n",
                what, complete, afterRetry, reported, silentLosses, leftovers, retries, blocksLost);
  }
};

class CliJackUnderLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists("/usr/bin/stress-ng")) << "stress-ng (Debian stress-ng) is not installed";
    ASSERT_TRUE(sandbox.Create("lumo-stress"));
    ASSERT_TRUE(jack.Start(false, FromEnvironment("LUMO_STRESS_PERIOD", 256))) << jack.Failure();
    sandbox.UseJackServer(jack.Name());
    source = sandbox.Path("source.blk");
    WriteMemoryOfSongBlocks(source);
    int cpus = 0;
    const std::string list = OurCpus(cpus);
    ASSERT_GT(cpus, 0);
    std::vector<std::string> args{"--cpu", std::to_string(FromEnvironment("LUMO_STRESS_WORKERS", cpus)),
                                  "--taskset", list, "--timeout", "3600", "--quiet"};
    // Never 100%: with no real-time throttling, a FIFO worker that never sleeps starves its CPU.
    for (const std::string& word : WordsOf("LUMO_STRESS_LOAD", {"--cpu-load", "10", "--cpu-load-slice", "2", "--sched",
                                                                 "fifo", "--sched-prio", "10"}))
      args.push_back(word);
    ASSERT_TRUE(load.Start("/usr/bin/stress-ng", args, {}, ""));
  }
  void TearDown() override {
    load.Stop();
    sandbox.StopSimulator();
    jack.Stop();
  }

  void StartSimulator(const std::string& memory = {}) {
    ASSERT_TRUE(sandbox.StartSimulatorSavingMemory(kPortName, memory, {"--system-port"}));
    ASSERT_EQ(sandbox.SimulatorReadyLine(),
              "listening MIDI IN Port \"" + kInPort + "\", MIDI OUT Port \"" + kOutPort + "\"");
  }
  CProcessResult Cli(std::vector<std::string> args) {
    args.insert(args.begin(), {"--in", kInPort, "--out", kOutPort, "--yes"});
    return RunProcess(kBin + "/lumodesk-cli", args, sandbox.ProgramEnvironment());
  }

  CSimulatorSandbox sandbox;
  CJackServer jack;
  CBackgroundProcess load;
  std::string source;
};

TEST_F(CliJackUnderLoad, NoWholeSendEndsZeroWithTheDeviceHoldingOtherData) {
  const std::vector<uint8_t> expected = WithSentStyleNames(Bytes(source));
  CTally tally;
  for (int run = 1; run <= Runs(); ++run) {
    StartSimulator();
    const CProcessResult send = Cli({"send", source});
    const std::vector<uint8_t> device = sandbox.StopSimulatorAndReadMemory();
    const int lost = BlocksLost(expected, device);
    const int lacked = BlocksTheDeviceLacked(send.err);
    tally.blocksLost += lacked;
    const bool equal = device == expected;
    tally.Count(send.exitCode, equal, Count(send.err, std::regex("; sending it again\\.")));
    std::printf("send %d: exit %d, %d blocks lost on the way, %d still lacking, device %s; %s", run, send.exitCode,
                lacked, lost, equal ? "equal" : "differs", (send.out + send.err).c_str());
    EXPECT_TRUE(send.exitCode != 0 || equal)
        << "send " << run << " ended 0 with " << lost << " blocks lost; it said: " << send.out << send.err;
  }
  tally.Print("sends");
}

TEST_F(CliJackUnderLoad, NoSaveEndsZeroWithAFileThatDiffers) {
  StartSimulator(source);
  CTally tally;
  for (int run = 1; run <= Runs(); ++run) {
    const std::string saved = sandbox.Path("saved" + std::to_string(run) + ".BLK");
    const CProcessResult save = Cli({"save", saved});
    const std::vector<uint8_t> file = Bytes(saved);
    const int lost = BlocksLost(Bytes(source), file);
    const bool equal = file == Bytes(source);
    // A save cannot tell how many blocks a short dump lacked, only that it asks again.
    tally.Count(save.exitCode, equal, Count(save.err, std::regex("asking the LUMO8 for its data again")));
    if (save.exitCode != 0 && fs::exists(saved)) ++tally.leftovers;
    if (save.exitCode == 0) tally.blocksLost += lost;
    std::printf("save %d: exit %d, file %s%s; %s", run, save.exitCode,
                save.exitCode != 0 ? (fs::exists(saved) ? "left behind" : "none")
                                   : (equal ? "equal" : "differs"),
                save.exitCode == 0 && !equal ? (", " + std::to_string(lost) + " blocks lost").c_str() : "",
                (save.out + save.err).c_str());
    EXPECT_TRUE(save.exitCode != 0 || equal)
        << "save " << run << " ended 0 with " << lost << " blocks lost; it said: " << save.out << save.err;
    EXPECT_FALSE(save.exitCode != 0 && fs::exists(saved)) << "save " << run << " failed and left " << saved;
  }
  // The device held the source all along; a save that failed lost blocks on the way back.
  EXPECT_EQ(sandbox.StopSimulatorAndReadMemory(), Bytes(source));
  tally.Print("saves");
}

}  // namespace
