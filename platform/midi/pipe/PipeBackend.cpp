/*
 * Finds simulator ports by their marker files and connects to their named pipes. PortNames lists
 * the folder, and Connect turns a listed name into an open pipe handle, which the input or output
 * connection then owns. The backend keeps no state: each call reads the folder afresh, so ports
 * come and go with their files.
 */
#include "PipeBackend.h"

#include "SimulatorPipe.h"

#include <algorithm>
#include <filesystem>

#include "../MidiBackend.h"
#include "../MidiResult.h"
#include "Environment.h"
#include "PipeInputConnection.h"
#include "PipeOutputConnection.h"
#include "WindowsText.h"

namespace {

constexpr const wchar_t* kSuffix = L".pipe";

class CPipeBackend : public IMidiBackend {
 public:
  const char* Name() const override { return "pipe"; }
  // One pipe name stands for the whole port. It includes the folder's hash, so equal port names in
  // two folders stay distinct.
  std::string PortIdentity(const std::string& name) override {
    return Utf8FromWide(SimulatorPipeName(MidiPipeFolder(), name, SimulatorPipeDirection::kToDevice));
  }
  std::vector<std::string> InputPortNames() override { return PortNames(); }
  std::vector<std::string> OutputPortNames() override { return PortNames(); }

  int32_t OpenInput(const std::string& name, IMidiByteSink& sink,
                    std::unique_ptr<IMidiInputConnection>& connection) override {
    HANDLE pipe = INVALID_HANDLE_VALUE;
    if (int32_t result = Connect(name, SimulatorPipeDirection::kFromDevice, pipe); result != kMidiOk) return result;
    // The connection starts reading in its constructor, so the sink must be ready for bytes before
    // OpenInput returns.
    connection = std::make_unique<CPipeInputConnection>(pipe, sink);
    return kMidiOk;
  }

  int32_t OpenOutput(const std::string& name, std::unique_ptr<IMidiOutputConnection>& connection) override {
    HANDLE pipe = INVALID_HANDLE_VALUE;
    if (int32_t result = Connect(name, SimulatorPipeDirection::kToDevice, pipe); result != kMidiOk) return result;
    connection = std::make_unique<CPipeOutputConnection>(pipe);
    return kMidiOk;
  }

 private:
  static std::vector<std::string> PortNames() {
    std::vector<std::string> names;
    std::error_code error;
    // With the error argument, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(WideFromUtf8(MidiPipeFolder())), error)) {
      const std::wstring file = entry.path().filename().wstring();
      const size_t suffix = std::wcslen(kSuffix);
      // "synth.pipe" is listed as "synth"; a file called just ".pipe" has no port name and is
      // skipped.
      if (file.size() <= suffix || file.compare(file.size() - suffix, suffix, kSuffix) != 0) continue;
      std::error_code statusError;
      if (!entry.is_regular_file(statusError)) continue;
      names.push_back(Utf8FromWide(file.substr(0, file.size() - suffix)));
    }
    // Directory order is unspecified; sorting keeps the port order the same for the same files.
    std::sort(names.begin(), names.end());
    return names;
  }

  // Leaves pipe open only when it returns kMidiOk. No marker file means kMidiBadDeviceId; a marker
  // whose pipe cannot be used means kMidiError.
  static int32_t Connect(const std::string& name, SimulatorPipeDirection direction, HANDLE& pipe) {
    const std::string folder = MidiPipeFolder();
    std::error_code statusError;
    if (!std::filesystem::is_regular_file(std::filesystem::path(WideFromUtf8(SimulatorMarkerPath(folder, name))), statusError))
      return kMidiBadDeviceId;
    const std::wstring pipeName = SimulatorPipeName(folder, name, direction);
    const DWORD access = direction == SimulatorPipeDirection::kToDevice ? GENERIC_WRITE : GENERIC_READ;
    // A free instance may take a moment when several programs connect at once.
    for (int attempt = 0; attempt < 20; ++attempt) {
      // Overlapped mode is required by both connection classes, which wait on events and cancel.
      // The security flags let the server identify us but not act as us.
      pipe = ::CreateFileW(pipeName.c_str(), access | FILE_READ_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                           FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr);
      // Only a busy pipe is tried again: 20 tries with waits of up to 100 ms, about two seconds at
      // most. Other errors end the loop at once.
      if (pipe != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_PIPE_BUSY) break;
      ::WaitNamedPipeW(pipeName.c_str(), 100);
    }
    // A marker left behind by a simulator that has ended has no pipe; one of another user is not ours.
    if (pipe == INVALID_HANDLE_VALUE) return kMidiError;
    // Checked before any connection object exists, so no MIDI byte has moved yet and the handle
    // must be closed here.
    if (!PipePeerIsOurUser(pipe, true)) {
      ::CloseHandle(pipe);
      pipe = INVALID_HANDLE_VALUE;
      return kMidiError;
    }
    return kMidiOk;
  }
};

}  // namespace

// An empty variable counts as unset. With none of the three set, the folder is relative to the
// current directory.
std::string MidiPipeFolder() {
  if (std::string folder = EnvironmentText("LUMO_MIDI_SOCKET_DIR"); !folder.empty()) return folder;
  if (std::string runtime = EnvironmentText("XDG_RUNTIME_DIR"); !runtime.empty()) return runtime + "/lumodesk-midi";
  const std::string local = EnvironmentText("LOCALAPPDATA");
  return (local.empty() ? std::string(".") : local) + "\\lumodesk\\midi";
}

IMidiBackend& PipeBackend() {
  // Built on the first call and shared by all callers until the program ends.
  static CPipeBackend backend;
  return backend;
}
