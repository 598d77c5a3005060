/*
 * Measures one bulk file send to a simulator process through the real link. Run writes a file of
 * the wanted size, starts the simulator, finds its ports by name, times the send and then reads
 * the statistics the simulator was told to write. It leaves the times, the expected pacing and
 * those statistics in members, which ReportCounters turns into benchmark counters. Run also
 * returns true when the device stayed silent, so callers must ask Answered before they report.
 */
#include "SimulatorSend.h"

#include <time.h>

#include <chrono>
#include <fstream>
#include <iterator>

#include "BulkExchanges.h"
#include "BulkFileLayout.h"
#include "Lumo8Link.h"
#include "Lumo8Memory.h"
#include "MidiPortCaps.h"
#include "MidiPortLibrary.h"
#include "RecordingFrontEnd.h"
#include "SendBulkFile.h"

namespace {

// The query function is a parameter so that one search serves both directions. Ports whose query
// fails are passed over, and without a match the result is -1.
int32_t FindPort(int32_t (*caps)(CMidiPortCaps&, int32_t), int32_t count, const std::string& name) {
  for (int32_t device = 0; device < count; ++device) {
    CMidiPortCaps found;
    if (caps(found, device) == 0 && found.productName == name) return device;
  }
  return -1;
}

// `blocks` data blocks, `blocksPerSong` for each song in turn, without the three system blocks.
std::string WriteBulkFile(const CSimulatorSandbox& sandbox, const CSimulatorSendSetup& setup) {
  sim::CLumo8Memory memory;
  sim::CBlockData data{};
  for (int block = 0; block < setup.blocks; ++block) {
    data.fill(static_cast<uint8_t>(block & 0x7F));
    // With 50 blocks per song, block 60 becomes block 10 of song 1.
    const auto song = static_cast<uint8_t>(block / setup.blocksPerSong);
    memory.AppendBlock({sim::EItemKind::Song, song},
                       sim::MakeBlock(0x01, song, static_cast<uint8_t>(block % setup.blocksPerSong), data));
  }
  std::vector<uint8_t> file = memory.SaveBulkFile();
  // Cuts the file right after the last data record.
  file.resize(kBulkRecordsOffset + kBulkRecordSize * static_cast<size_t>(setup.blocks));
  const std::string path = sandbox.Path(setup.fileName);
  // The temporary stream closes at the end of this statement, so the file is complete before its
  // path is returned.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                              static_cast<std::streamsize>(file.size()));
  return path;
}

double ProcessCpuSeconds() {
  timespec t{};
  // Counts the processor time of all threads in this process, but none of the simulator's, which
  // runs in its own.
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

bool CSimulatorSend::Run(benchmark::State& state, CSimulatorSandbox& sandbox, const CSimulatorSendSetup& setup) {
  sandbox.ExportEnvironment();
  const std::string bulkFile = WriteBulkFile(sandbox, setup);

  std::vector<std::string> arguments = setup.simulatorArguments;
  arguments.insert(arguments.end(), {"--stats", sandbox.Path("stats.json")});
  if (!sandbox.StartSimulator(setup.portName, arguments, ErrorOutput::Shown)) {
    state.SkipWithError(setup.notStarted.c_str());
    return false;
  }
  CRecordingFrontEnd frontEnd;
  CLumo8Link link(frontEnd);
  if (!link.LoadPortLibrary()) {
    state.SkipWithError("libPortLink.so not found beside the program");
    return false;
  }
  link.SetPorts(FindPort(&GetMidiInCaps, CountMidiInPorts(), setup.inPort),
                FindPort(&GetMidiOutCaps, CountMidiOutPorts(), setup.outPort));

  // The preamble's wait, one block wait per record and the final wait.
  pacingMs_ = kAfterPreambleMs + setup.blocks * kAfterBlockMs + kAfterLastBlockMs;
  int sent = 0;
  if (link.ConnectDevice()) {
    for (auto _ : state) {
      const auto wallStart = std::chrono::steady_clock::now();
      const double cpuStart = ProcessCpuSeconds();
      sent = link.SendBulkFile(bulkFile);
      cpuMs_ = (ProcessCpuSeconds() - cpuStart) * 1000;
      const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;
      wallMs_ = wall.count() * 1000;
      // The benchmarks use manual time, so this value is what they report.
      state.SetIterationTime(wall.count());
    }
    link.LeaveBulkMode();
  }
  link.UnloadPortLibrary();
  sandbox.StopSimulator();

  std::ifstream statsIn(sandbox.Path("stats.json"));
  stats_.assign(std::istreambuf_iterator<char>(statsIn), {});
  // If the connection failed, sent is still 0 and this is false.
  answered_ = frontEnd.messages.empty() && sent == 1;
  return true;
}

double CSimulatorSend::StatsCounter(const std::string& name) const {
  const std::string key = "\"" + name + "\": ";
  const size_t at = stats_.find(key);
  // The number ends at the first character that cannot belong to it; -1 stands for a missing
  // counter.
  return at == std::string::npos ? -1 : std::stod(stats_.substr(at + key.size()));
}

bool CSimulatorSend::StatsZero(const std::string& name) const {
  // The comma ensures the whole value is 0 and not the start of one like 0.5, so this finds only
  // counters followed by another entry.
  return stats_.find("\"" + name + "\": 0,") != std::string::npos;
}

void CSimulatorSend::ReportCounters(benchmark::State& state) const {
  state.counters["pacing_ms"] = pacingMs_;
  state.counters["wall_ms"] = wallMs_;
  // A wall time of 105 ms against 100 ms of pacing gives 5.
  state.counters["over_pacing_pct"] = (wallMs_ - pacingMs_) / pacingMs_ * 100;
  state.counters["cpu_pct_of_wall"] = cpuMs_ / wallMs_ * 100;
  state.counters["sim_overruns_zero"] = StatsZero("overruns") ? 1 : 0;
  state.counters["sim_checksum_errors_zero"] = StatsZero("checksum_errors") ? 1 : 0;
}
