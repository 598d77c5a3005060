// Sending 200 blocks of a bulk file to a lumo8-sim process through the real port library: the
// send should take what its pacing asks for and almost no processor time.

#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BulkExchanges.h"
#include "Lumo8Link.h"
#include "Lumo8Memory.h"
#include "MidiPortCaps.h"
#include "MidiPortLibrary.h"
#include "RecordingFrontEnd.h"
#include "SendBulkFile.h"
#include "SimulatorSandbox.h"

namespace {

constexpr int kBlocks = 200;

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
  CSimulatorSandbox sandbox;
  if (!sandbox.Create("lumo-bench")) return state.SkipWithError("no temporary folder");
  sandbox.ExportEnvironment();
  const std::string bulkFile = WriteBulkFile(sandbox.Folder().string());

  if (!sandbox.StartSimulator("LUMO8", {"--stats", sandbox.Path("stats.json")}, ErrorOutput::Shown))
    return state.SkipWithError("lumo8-sim did not start");
  CRecordingFrontEnd frontEnd;
  CLumo8Link link(frontEnd);
  if (!link.LoadPortLibrary()) return state.SkipWithError("libPortLink.so not found beside the program");
  link.SetPorts(FindPort(&GetMidiInCaps, CountMidiInPorts()), FindPort(&GetMidiOutCaps, CountMidiOutPorts()));

  // The preamble's wait, one block wait per record and the final wait.
  const double pacingMs = kAfterPreambleMs + kBlocks * kAfterBlockMs + kAfterLastBlockMs;
  double wallMs = 0;
  double cpuMs = 0;
  if (link.ConnectDevice()) {
    for (auto _ : state) {
      const auto wallStart = std::chrono::steady_clock::now();
      const double cpuStart = ProcessCpuSeconds();
      link.SendBulkFile(bulkFile);
      cpuMs = (ProcessCpuSeconds() - cpuStart) * 1000;
      const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;
      wallMs = wall.count() * 1000;
      state.SetIterationTime(wall.count());
    }
    link.LeaveBulkMode();
  }
  link.UnloadPortLibrary();
  sandbox.StopSimulator();

  std::ifstream statsIn(sandbox.Path("stats.json"));
  const std::string stats((std::istreambuf_iterator<char>(statsIn)), {});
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
