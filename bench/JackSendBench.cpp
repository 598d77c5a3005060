// A full memory (1000 blocks) sent to a lumo8-sim --system-port process over a private JACK
// server, through the real port library and RtMidi: nothing may be lost on the way, the send
// should take what its pacing asks for and almost no processor time.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <string>

#include "JackServer.h"
#include "SimulatorSandbox.h"
#include "SimulatorSend.h"

namespace {

void SendFullMemoryToTheSimulatorOverJack(benchmark::State& state) {
  CJackServer jack;
  if (!jack.Start()) return state.SkipWithError("jackd did not start");
  CSimulatorSandbox sandbox;
  if (!sandbox.Create("lumo-bench")) return state.SkipWithError("no temporary folder");
  sandbox.UseJackServer(jack.Name());

  // Fifty blocks for each of the 20 songs: the whole memory.
  const std::string name = "LUMO8 Bench " + std::to_string(getpid());
  const CSimulatorSendSetup setup{1000, 50, "FULL.BLK", name, {"--system-port"}, name + ":out", name + " in:in",
                                  "lumo8-sim --system-port did not start"};
  CSimulatorSend send;
  if (!send.Run(state, sandbox, setup)) return;
  if (!send.Answered()) return state.SkipWithError("the device did not answer");
  send.ReportCounters(state);
  state.counters["sim_blocks_in"] = send.StatsCounter("blocks_in");
  state.counters["sim_memory_full_drops_zero"] = send.StatsZero("memory_full_drops") ? 1 : 0;
}

BENCHMARK(SendFullMemoryToTheSimulatorOverJack)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
