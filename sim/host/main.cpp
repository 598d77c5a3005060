// lumo8-sim: the device model on the real clock, behind a socket MIDI port or the system's ports.

#include <algorithm>
#include <chrono>
#include <memory>
#include <cstdio>
#include <string>
#include <vector>

#include "Lumo8Device.h"
#include "LumoVersion.h"
#include "PlatformFile.h"
#include "ProcessWatch.h"
#include "SimHostCables.h"
#include "SimHostOptions.h"

namespace {

// Prints to stderr, which leaves stdout to the listening line, and hands the code back so that
// callers can report and return in one statement.
int Fail(const std::string& message, int code) {
  std::fprintf(stderr, "lumo8-sim: %s\n", message.c_str());
  return code;
}

// Commit is reached only when Open and the whole Write have succeeded.
bool WriteAtomically(const std::string& path, const std::string& bytes) {
  CAtomicFileWriter writer(path);
  return writer.Open() && writer.Write(bytes.data(), bytes.size()) && writer.Commit();
}

}  // namespace

int main(int argc, char** argv) {
  CSimHostOptions options;
  std::string error;
  if (!ParseSimHostOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    // Exit code 2 stands for bad arguments or an unusable memory file, 1 for failures in setting
    // up or saving.
    return Fail(error, 2);
  }
  if (options.help) {
    std::fputs(SimHostUsage(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("lumo8-sim %s\n", LUMO_VERSION);
    return 0;
  }

  sim::CLumo8Device device(options.device);
  if (!options.memoryFile.empty()) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(options.memoryFile, bytes)) return Fail("cannot read " + options.memoryFile, 2);
    sim::CMemoryLoadReport report;
    if (!device.Memory().LoadBulkFile(bytes, report)) {
      return Fail(options.memoryFile + " is not a bulk file (1376 bytes or shorter)", 2);
    }
    // Left-out records are only reported; the simulator goes on with the blocks that were loaded.
    if (report.recordsSkipped || report.checksumErrors || report.memoryFullDrops) {
      std::fprintf(stderr,
                   "lumo8-sim: %s: %d blocks loaded; %d other records skipped, %d blocks with a wrong "
                   "checksum and %d beyond the memory left out\n",
                   options.memoryFile.c_str(), report.blocksStored, report.recordsSkipped,
                   report.checksumErrors, report.memoryFullDrops);
    }
  }

  // Watched from the start: a program killed while the simulator loads must not leave it behind.
  CProcessWatch parent;
  if (options.parentPid && !parent.Watch(options.parentPid))
    return Fail("no process " + std::to_string(options.parentPid) + " to end with", 1);

  SimWakeHandle wake{};
  if (!InstallStopWake(wake, error)) return Fail(error, 1);

  std::string listening;
  std::unique_ptr<ISimHostPort> opened = options.systemPort ? OpenSystemPorts(options.name, listening, error)
                                                            : OpenSimulatorCable(options.name, listening, error);
  if (!opened) return Fail(error, 1);
  std::printf("%s\n", listening.c_str());
  ISimHostPort& port = *opened;
  // Stdout is usually fully buffered when it is not a terminal, so without the flush a program
  // waiting for this line might not see it.
  std::fflush(stdout);

  // The steady clock does not jump when the system time is set, so device time never runs
  // backwards.
  const auto start = std::chrono::steady_clock::now();
  const auto nowUs = [start] {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
  };
  std::int64_t parentCheckedUs = 0;
  for (;;) {
    const std::int64_t now = nowUs();
    if (options.parentPid && now - parentCheckedUs >= 100'000) {
      // As a stop: the memory and counters are written and the socket is removed.
      if (parent.Ended()) break;
      parentCheckedUs = now;
    }
    port.Send(device.AdvanceToUs(now));
    const auto next = device.NextActivityUs();
    // Rounds up to whole milliseconds: 1500 us gives 2499 / 1000 = 2 ms, where rounding down would
    // wake too early and spin. An overdue activity gives 0, and the cap of 100 ms keeps the parent
    // check running while the device is idle.
    const int timeoutMs = next ? static_cast<int>(std::clamp<std::int64_t>((*next - now + 999) / 1000, 0, 100)) : 100;
    const bool running = port.Poll(timeoutMs, wake, [&](std::span<const std::uint8_t> bytes) {
      // Reads the clock again, because Poll may have waited long after now was taken.
      device.ReceiveAtUs(bytes, nowUs());
    });
    if (!running) break;
  }

  int result = 0;
  if (!options.saveMemoryFile.empty()) {
    const auto bytes = device.Memory().SaveBulkFile();
    if (!WriteAtomically(options.saveMemoryFile, std::string(bytes.begin(), bytes.end()))) {
      // The failure is kept in result rather than returned, so the counters are still written and
      // the port is closed.
      result = Fail("cannot write " + options.saveMemoryFile, 1);
    }
  }
  if (!options.statsFile.empty() && !WriteAtomically(options.statsFile, device.Stats().ToJson())) {
    result = Fail("cannot write " + options.statsFile, 1);
  }
  port.Close();
  return result;
}
