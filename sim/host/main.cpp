// lumo8-sim: the device model on the real clock, behind a socket MIDI port or the system's ports.

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <cstdio>
#include <string>
#include <vector>

#include "Lumo8Device.h"
#include "LumoVersion.h"
#include "PlatformFile.h"
#include "SimHostOptions.h"
#include "SocketPort.h"
#include "SystemPort.h"

namespace {

// Signal handlers take no user argument, so the pipe's write end has to live at file scope. It is
// set before the handlers are installed, so OnStopSignal does not see -1.
int wakeWrite = -1;

// Only write() is called here, because it is async-signal-safe; printing or saving files in a
// handler is not. The byte makes the pipe readable, and the main loop hands the read end to Poll.
void OnStopSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = write(wakeWrite, &byte, 1);
}

// Returns `code` so that main can print and exit in one statement: 2 for bad options or an
// unusable memory file, 1 for failures of the system, the port or an output file.
int Fail(const std::string& message, int code) {
  std::fprintf(stderr, "lumo8-sim: %s\n", message.c_str());
  return code;
}

// Commit runs only after every byte was written, as && stops at the first failure.
bool WriteAtomically(const std::string& path, const std::string& bytes) {
  CAtomicFileWriter writer(path);
  return writer.Open() && writer.Write(bytes.data(), bytes.size()) && writer.Commit();
}

}  // namespace

int main(int argc, char** argv) {
  CSimHostOptions options;
  std::string error;
  if (!ParseSimHostOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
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
    // Incomplete loading is only a warning: the device starts with the blocks that were stored.
    if (report.recordsSkipped || report.checksumErrors || report.memoryFullDrops) {
      std::fprintf(stderr,
                   "lumo8-sim: %s: %d blocks loaded; %d other records skipped, %d blocks with a wrong "
                   "checksum and %d beyond the memory left out\n",
                   options.memoryFile.c_str(), report.blocksStored, report.recordsSkipped,
                   report.checksumErrors, report.memoryFullDrops);
    }
  }

  int wake[2];
  if (pipe(wake) != 0) return Fail("cannot create a pipe", 1);
  wakeWrite = wake[1];
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  // Without this, writing to a socket whose other end has closed would kill the process instead of
  // returning an error.
  signal(SIGPIPE, SIG_IGN);

  std::unique_ptr<ISimHostPort> opened;
  if (options.systemPort) {
    auto system = std::make_unique<CSystemPort>();
    if (!system->Open(options.name, error)) return Fail(error, 1);
    std::printf("listening MIDI IN Port \"%s\", MIDI OUT Port \"%s\"\n", system->InPortName().c_str(),
                system->OutPortName().c_str());
    opened = std::move(system);
  } else {
    auto socket = std::make_unique<CSocketPort>();
    if (!socket->Open(CSocketPort::SocketFolder(), options.name, error)) return Fail(error, 1);
    std::printf("listening %s\n", socket->Path().c_str());
    opened = std::move(socket);
  }
  ISimHostPort& port = *opened;
  // When stdout is a pipe or file it is fully buffered, so a program waiting for the "listening"
  // line would not see it yet.
  std::fflush(stdout);

  // Device time counts microseconds from here; the steady clock keeps it from jumping when the
  // system time is set.
  const auto start = std::chrono::steady_clock::now();
  const auto nowUs = [start] {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
  };
  for (;;) {
    const std::int64_t now = nowUs();
    port.Send(device.AdvanceToUs(now));
    const auto next = device.NextActivityUs();
    // Rounds up to whole milliseconds: 1500 us gives 2 ms. Rounding down would wake too early and
    // then spin with a timeout of 0 for the last fraction. An overdue activity clamps to 0, and
    // the wait never exceeds 100 ms.
    const int timeoutMs = next ? static_cast<int>(std::clamp<std::int64_t>((*next - now + 999) / 1000, 0, 100)) : 100;
    const bool running = port.Poll(timeoutMs, wake[0], [&](std::span<const std::uint8_t> bytes) {
      // Reads the clock again, since Poll may have waited a while after `now` was taken.
      device.ReceiveAtUs(bytes, nowUs());
    });
    if (!running) break;
  }

  // A failed memory save does not return at once: the statistics are still written and the port is
  // still closed.
  int result = 0;
  if (!options.saveMemoryFile.empty()) {
    const auto bytes = device.Memory().SaveBulkFile();
    if (!WriteAtomically(options.saveMemoryFile, std::string(bytes.begin(), bytes.end()))) {
      result = Fail("cannot write " + options.saveMemoryFile, 1);
    }
  }
  if (!options.statsFile.empty() && !WriteAtomically(options.statsFile, device.Stats().ToJson())) {
    result = Fail("cannot write " + options.statsFile, 1);
  }
  port.Close();
  return result;
}
