#pragma once
// lumo8-sim in a temporary folder of its own: the folder holds its socket and whatever the test
// writes, the environment points the programs at it, and everything goes when the sandbox does.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "TempFolder.h"

class CSimulatorSandbox {
 public:
  CSimulatorSandbox() = default;
  ~CSimulatorSandbox();
  CSimulatorSandbox(const CSimulatorSandbox&) = delete;
  CSimulatorSandbox& operator=(const CSimulatorSandbox&) = delete;

  // Makes the folder, <prefix>-XXXXXX in the temporary folder; false when it could not.
  bool Create(const std::string& prefix);
  const std::filesystem::path& Folder() const { return folder_; }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  // The names of what is in the folder, sorted; the simulator's sockets and the port locks aside.
  std::vector<std::string> FilesWritten() const;

  // For the programs the test starts: sockets, settings and run-time files all inside the folder.
  const Environment& ProgramEnvironment() const { return environment_; }
  // The same for this process, for tests that run the program's code in it.
  void ExportEnvironment() const;
  // Points the programs (and lumo8-sim --system-port) at this JACK server.
  void UseJackServer(const std::string& name) { environment_["JACK_DEFAULT_SERVER"] = name; }

  // Starts lumo8-sim as portName with these further arguments; true once it is listening.
  bool StartSimulator(const std::string& portName, const std::vector<std::string>& arguments = {},
                      ErrorOutput errors = ErrorOutput::Discarded);
  // The same, loaded with the bulk file `memory` when one is given; it saves its memory when it
  // stops, for StopSimulatorAndReadMemory.
  bool StartSimulatorSavingMemory(const std::string& portName, const std::string& memory = {},
                                  const std::vector<std::string>& arguments = {});
  // The line the simulator printed when it was ready ("listening …").
  const std::string& SimulatorReadyLine() const { return simulator_.ReadyLine(); }
  // SIGTERM, on which it writes the files its arguments asked for; its exit code, -1 when it was
  // not running or did not exit normally.
  int StopSimulator();
  // Stops it; the memory it saved, empty when it saved none.
  std::vector<uint8_t> StopSimulatorAndReadMemory();

 private:
  std::optional<CTempFolder> temp_;
  std::filesystem::path folder_;
  Environment environment_;
  CBackgroundProcess simulator_;
};
