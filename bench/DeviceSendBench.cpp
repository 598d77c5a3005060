// Sending 200 blocks of a bulk file to a lumo8-sim process through the real port library: the
// send should take what its pacing asks for and almost no processor time.

#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BulkExchanges.h"
#include "DeviceConnection.h"
#include "DeviceLinkPorts.h"
#include "DynamicLibrary.h"
#include "Lumo8Memory.h"
#include "MidiPortCaps.h"
#include "MidiPortLibrary.h"
#include "RecordingFrontEnd.h"
#include "SendBulkFile.h"

extern char** environ;

namespace {

constexpr int kBlocks = 200;

// lumo8-sim on sockets in socketDir; pid, or -1 when it did not come up.
pid_t StartSimulator(const std::string& socketDir, const std::string& statsFile) {
  std::string program = ExecutableFolder() + "/lumo8-sim";
  std::vector<std::string> args = {program, "--name", "LUMO8", "--stats", statsFile};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = {"LUMO_MIDI_SOCKET_DIR=" + socketDir};
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  int out[2];
  if (pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  char line[512] = {};
  pollfd fd{out[0], POLLIN, 0};
  const bool ready = !failed && poll(&fd, 1, 10000) > 0 && read(out[0], line, sizeof line - 1) > 0 &&
                     std::string(line).rfind("listening ", 0) == 0;
  close(out[0]);
  if (!ready && pid > 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
  }
  return pid;
}

int32_t FindPort(int32_t (*caps)(CMidiPortCaps&, int32_t), int32_t count) {
  for (int32_t device = 0; device < count; ++device) {
    CMidiPortCaps found;
    if (caps(found, device) == 0 && found.productName == "LUMO8") return device;
  }
  return -1;
}

// A bulk file of 200 data blocks: ten for each of the 20 songs.
std::string WriteBulkFile(const std::string& folder) {
  sim::CLumo8Memory memory;
  sim::CBlockData data{};
  for (int block = 0; block < kBlocks; ++block) {
    data.fill(static_cast<uint8_t>(block & 0x7F));
    memory.AppendBlock({sim::EItemKind::Song, block / 10},
                       sim::MakeBlock(0x01, static_cast<uint8_t>(block / 10), static_cast<uint8_t>(block % 10), data));
  }
  std::vector<uint8_t> file = memory.SaveBulkFile();
  file.resize(1376 + 208 * kBlocks);  // without the three system blocks
  const std::string path = folder + "/BENCH.BLK";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                              static_cast<std::streamsize>(file.size()));
  return path;
}

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void SendBulkFileOfTwoHundredBlocksToTheSimulator(benchmark::State& state) {
  char pattern[] = "/tmp/lumo-bench-XXXXXX";
  if (!mkdtemp(pattern)) return state.SkipWithError("no temporary folder");
  const std::string folder = pattern;
  const std::string socketDir = folder + "/sockets";
  std::filesystem::create_directory(socketDir);
  setenv("LUMO_MIDI_SOCKET_DIR", socketDir.c_str(), 1);
  const std::string bulkFile = WriteBulkFile(folder);

  const pid_t simulator = StartSimulator(socketDir, folder + "/stats.json");
  if (simulator < 0) return state.SkipWithError("lumo8-sim did not start");
  if (!LoadPortLibrary()) return state.SkipWithError("libPortLink.so not found beside the program");
  SetDeviceLinkPorts(FindPort(&GetMidiInCaps, CountMidiInPorts()), FindPort(&GetMidiOutCaps, CountMidiOutPorts()));
  CRecordingFrontEnd frontEnd;

  // The preamble's wait, one block wait per record and the final wait.
  const double pacingMs = kAfterPreambleMs + kBlocks * kAfterBlockMs + kAfterLastBlockMs;
  double wallMs = 0;
  double cpuMs = 0;
  if (ConnectDevice(frontEnd)) {
    for (auto _ : state) {
      const auto wallStart = std::chrono::steady_clock::now();
      const double cpuStart = ProcessCpuSeconds();
      SendBulkFile(frontEnd, bulkFile);
      cpuMs = (ProcessCpuSeconds() - cpuStart) * 1000;
      const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;
      wallMs = wall.count() * 1000;
      state.SetIterationTime(wall.count());
    }
    LeaveBulkMode(frontEnd);
  }
  UnloadPortLibrary();
  kill(simulator, SIGTERM);
  waitpid(simulator, nullptr, 0);

  std::ifstream statsIn(folder + "/stats.json");
  const std::string stats((std::istreambuf_iterator<char>(statsIn)), {});
  std::filesystem::remove_all(folder);
  if (!frontEnd.messages.empty()) return state.SkipWithError("the device did not answer");

  state.counters["pacing_ms"] = pacingMs;
  state.counters["wall_ms"] = wallMs;
  state.counters["over_pacing_pct"] = (wallMs - pacingMs) / pacingMs * 100;
  state.counters["cpu_pct_of_wall"] = cpuMs / wallMs * 100;
  state.counters["sim_overruns_zero"] = stats.find("\"overruns\": 0,") != std::string::npos ? 1 : 0;
  state.counters["sim_checksum_errors_zero"] = stats.find("\"checksum_errors\": 0,") != std::string::npos ? 1 : 0;
}

BENCHMARK(SendBulkFileOfTwoHundredBlocksToTheSimulator)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
