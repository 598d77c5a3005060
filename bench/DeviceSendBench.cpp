// Sending 200 blocks of a bulk file to a lumo8-sim process through the real port library: the
// send should take what its pacing asks for and almost no processor time.

#include <benchmark/benchmark.h>

#include "SimulatorSandbox.h"
#include "SimulatorSend.h"

namespace {

void SendBulkFileOfTwoHundredBlocksToTheSimulator(benchmark::State& state) {
  CSimulatorSandbox sandbox;
  if (!sandbox.Create("lumo-bench")) return state.SkipWithError("no temporary folder");
  // Ten blocks for each of the 20 songs.
  const CSimulatorSendSetup setup{200, 10, "BENCH.BLK", "LUMO8", {}, "LUMO8", "LUMO8", "lumo8-sim did not start"};
  CSimulatorSend send;
  if (!send.Run(state, sandbox, setup)) return;
  if (!send.Answered()) return state.SkipWithError("the device did not answer");
  send.ReportCounters(state);
}

BENCHMARK(SendBulkFileOfTwoHundredBlocksToTheSimulator)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
