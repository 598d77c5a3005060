#pragma once
// What the send benchmarks share: a bulk file of song blocks in the sandbox, lumo8-sim started in
// it, the device link connected to it through the real port library, one SendBulkFile per
// iteration timed by the wall and the process's processor clock, and the simulator's stats.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "SimulatorSandbox.h"

struct CSimulatorSendSetup {
  int blocks = 0;         // data blocks in the bulk file
  int blocksPerSong = 0;  // the songs filled one after the other
  std::string fileName;   // the bulk file's name in the sandbox
  std::string portName;   // the simulator's --name
  std::vector<std::string> simulatorArguments;  // before its --stats
  std::string inPort;     // the product names of the ports the link opens
  std::string outPort;
  std::string notStarted;  // the benchmark's error when the simulator does not start
};

class CSimulatorSend {
 public:
  // Runs the benchmark's iterations against a simulator in `sandbox`, which the caller made (and
  // pointed at a JACK server where it wants one). False when it could not, after telling `state`.
  bool Run(benchmark::State& state, CSimulatorSandbox& sandbox, const CSimulatorSendSetup& setup);

  // Nothing was reported to the front end and the last send succeeded.
  bool Answered() const { return answered_; }
  // One counter of the simulator's JSON stats, -1 when it is not there.
  double StatsCounter(const std::string& name) const;
  // True when the stats hold `"name": 0,`.
  bool StatsZero(const std::string& name) const;
  // The pacing, wall and processor figures and the simulator's overrun and checksum counts.
  void ReportCounters(benchmark::State& state) const;

 private:
  double pacingMs_ = 0;
  double wallMs_ = 0;
  double cpuMs_ = 0;
  bool answered_ = false;
  std::string stats_;
};
