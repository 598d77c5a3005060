/*
 * Runs lumo8-sim as a child process inside one temporary folder and gives a test the memory it
 * saved. Create has to come first: it fills folder_ and environment_, from which the paths, the
 * file listing and the simulator's start are taken. The simulator saves when it stops, so reading
 * the memory also ends the run.
 */
#include "SimulatorSandbox.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

const std::string kSimulator = std::string(LUMO_BIN_DIR) + "/lumo8-sim";
const std::string kSavedMemory = "memory.blk";
constexpr int kListeningWithinMs = 10000;

}  // namespace

CSimulatorSandbox::~CSimulatorSandbox() {
  // Before the folder goes with its socket.
  simulator_.Stop();
}

std::vector<std::string> CSimulatorSandbox::FilesWritten() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
    const std::string name = entry.path().filename().string();
    if (name != "sockets" && name != "lumodesk-locks") names.push_back(name);
  }
  // The directory iterator gives no fixed order, so without this a test could not compare the list
  // with a written one.
  std::sort(names.begin(), names.end());
  return names;
}

bool CSimulatorSandbox::Create(const std::string& prefix) {
  // Short, because a socket's path in it must fit in 108 bytes.
  temp_.emplace(prefix);
  if (!temp_->Made()) return false;
  folder_ = temp_->Path();
  std::error_code error;
  std::filesystem::create_directory(folder_ / "sockets", error);
  environment_ = {{"LUMO_MIDI_SOCKET_DIR", Path("sockets")},
                  {"LUMODESK_SETTINGS", Path("lumodesk.ini")},
                  {"LUMODESK_LIBRARY", Path("library.sqlite")},
                  {"XDG_RUNTIME_DIR", folder_.string()}};
  // create_directory also returns false for a folder that already exists, so the error code
  // decides.
  return !error;
}

void CSimulatorSandbox::ExportEnvironment() const {
  // The final 1 replaces values already set. They stay set in this process after the sandbox has
  // gone.
  for (const auto& [name, value] : environment_) setenv(name.c_str(), value.c_str(), 1);
}

bool CSimulatorSandbox::StartSimulator(const std::string& portName, const std::vector<std::string>& arguments,
                                       ErrorOutput errors) {
  std::vector<std::string> args{"--name", portName};
  args.insert(args.end(), arguments.begin(), arguments.end());
  return simulator_.Start(kSimulator, args, environment_, "listening", kListeningWithinMs, errors);
}

bool CSimulatorSandbox::StartSimulatorSavingMemory(const std::string& portName, const std::string& memory,
                                                   const std::vector<std::string>& arguments) {
  std::vector<std::string> args = arguments;
  args.insert(args.end(), {"--save-memory", Path(kSavedMemory)});
  // Without a bulk file the option is left out altogether, rather than passed with an empty name.
  if (!memory.empty()) args.insert(args.end(), {"--memory", memory});
  return StartSimulator(portName, args);
}

int CSimulatorSandbox::StopSimulator() { return simulator_.Stop(); }

std::vector<uint8_t> CSimulatorSandbox::StopSimulatorAndReadMemory() {
  StopSimulator();
  // A file that cannot be opened gives an empty vector, because the iterator on a failed stream
  // already equals the end.
  std::ifstream in(Path(kSavedMemory), std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}
