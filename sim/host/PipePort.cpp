/*
 * Runs each direction of the MIDI cable with overlapped I/O on the caller's thread. Open makes one
 * listening instance per direction; Poll waits on their events, and Advance then finishes
 * completed operations and starts new ones. A listener that gets a program becomes a connection,
 * and a new listener is appended behind it. An instance has one OVERLAPPED and one buffer, so it
 * runs one operation at a time.
 */
#include "PipePort.h"

#include <algorithm>
#include <filesystem>

#include "OwnerOnlySecurity.h"
#include "PlatformFile.h"
#include "SimulatorPipe.h"
#include "WindowsText.h"

CPipePort::CInstance::~CInstance() {
  if (pipe != INVALID_HANDLE_VALUE) {
    // An operation under way still uses overlapped and buffer, which die with this object, so it
    // is cancelled and waited for first.
    if (pending) {
      ::CancelIoEx(pipe, &overlapped);
      DWORD ignored = 0;
      ::GetOverlappedResult(pipe, &overlapped, &ignored, TRUE);  // the buffer is free only then
    }
    ::CloseHandle(pipe);
  }
  if (event) ::CloseHandle(event);
}

CPipePort::~CPipePort() { Close(); }

// Returns an instance that already listens, or null with error set; the destructor then closes the
// handles made so far. Directions are seen from the device, so toDevice is the inbound end, which
// this process reads.
std::unique_ptr<CPipePort::CInstance> CPipePort::NewInstance(bool toDevice, bool first, std::string& error) {
  COwnerOnlySecurity security;
  if (!security.Attributes()) {
    error = "cannot read this user's identity for the pipe's access rights";
    return nullptr;
  }
  const SimulatorPipeDirection direction = toDevice ? SimulatorPipeDirection::kToDevice : SimulatorPipeDirection::kFromDevice;
  auto instance = std::make_unique<CInstance>();
  // The first-instance flag makes creation fail with access denied when the pipe name exists,
  // which reveals a second simulator. Later listeners omit it, since their own siblings hold the
  // name.
  const DWORD open = (toDevice ? PIPE_ACCESS_INBOUND : PIPE_ACCESS_OUTBOUND) | FILE_FLAG_OVERLAPPED |
                     (first ? FILE_FLAG_FIRST_PIPE_INSTANCE : 0);
  instance->pipe = ::CreateNamedPipeW(SimulatorPipeName(folder_, name_, direction).c_str(), open,
                                      PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS,
                                      PIPE_UNLIMITED_INSTANCES, 65536, 65536, 0, security.Attributes());
  if (instance->pipe == INVALID_HANDLE_VALUE) {
    error = ::GetLastError() == ERROR_ACCESS_DENIED ? path_ + " is in use by another simulator"
                                                    : "cannot make the pipe for " + path_;
    return nullptr;
  }
  instance->event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!instance->event || !Listen(*instance)) {
    error = "cannot listen on the pipe for " + path_;
    return nullptr;
  }
  return instance;
}

bool CPipePort::Listen(CInstance& instance) {
  instance.overlapped = {};
  instance.overlapped.hEvent = instance.event;
  if (::ConnectNamedPipe(instance.pipe, &instance.overlapped)) {
    instance.connected = true;
    return true;
  }
  const DWORD error = ::GetLastError();
  // A program can connect between the pipe's creation and this call. No completion follows then,
  // so connected is set here and pending stays false.
  if (error == ERROR_PIPE_CONNECTED) {
    instance.connected = true;
    return true;
  }
  instance.pending = error == ERROR_IO_PENDING;
  return instance.pending;
}

bool CPipePort::Open(const std::string& folder, const std::string& name, std::string& error) {
  folder_ = folder;
  name_ = name;
  path_ = SimulatorMarkerPath(folder, name);
  std::error_code made;
  std::filesystem::create_directories(std::filesystem::path(WideFromUtf8(folder)), made);
  if (made) {
    error = "cannot create " + folder + ": " + made.message();
    return false;
  }
  std::unique_ptr<CInstance> in = NewInstance(true, true, error);
  // The lists are filled only when both pipes exist. After a failure here Close finds them empty
  // and leaves the other simulator's marker file alone.
  std::unique_ptr<CInstance> out = in ? NewInstance(false, true, error) : nullptr;
  if (!out) return false;
  toDevice_.push_back(std::move(in));
  fromDevice_.push_back(std::move(out));
  // The marker comes last, so a program that finds it can already connect to both pipes.
  CPlatformFile marker;
  if (!marker.CreateForWriting(path_) || !marker.Close()) {
    error = "cannot write " + path_;
    Close();
    return false;
  }
  return true;
}

void CPipePort::StartRead(CInstance& instance) {
  instance.buffer.resize(4096);
  instance.overlapped = {};
  instance.overlapped.hEvent = instance.event;
  if (::ReadFile(instance.pipe, instance.buffer.data(), static_cast<DWORD>(instance.buffer.size()), nullptr,
                 &instance.overlapped) ||
      ::GetLastError() == ERROR_IO_PENDING) {
    instance.pending = true;  // a read done at once is reported through the event as well
  } else {
    instance.connected = false;  // the program hung up
  }
}

// Does nothing while a write runs; the bytes gather in queued until Advance sees that write finish
// and calls this again.
void CPipePort::StartWrite(CInstance& instance) {
  if (instance.pending || instance.queued.empty() || !instance.connected) return;
  instance.buffer.swap(instance.queued);
  instance.queued.clear();
  instance.overlapped = {};
  instance.overlapped.hEvent = instance.event;
  if (::WriteFile(instance.pipe, instance.buffer.data(), static_cast<DWORD>(instance.buffer.size()), nullptr,
                  &instance.overlapped) ||
      ::GetLastError() == ERROR_IO_PENDING) {
    instance.pending = true;
  } else {
    instance.connected = false;
  }
}

void CPipePort::Advance(std::vector<std::unique_ptr<CInstance>>& instances, bool toDevice,
                        const std::function<void(std::span<const std::uint8_t>)>& received) {
  // The size is read anew each round, so a listener appended below is visited in the same pass.
  for (std::size_t i = 0; i < instances.size(); ++i) {
    CInstance& instance = *instances[i];
    const bool listening = i + 1 == instances.size();
    if (instance.pending) {
      if (!HasOverlappedIoCompleted(&instance.overlapped)) continue;
      DWORD count = 0;
      const BOOL ok = ::GetOverlappedResult(instance.pipe, &instance.overlapped, &count, FALSE);
      instance.pending = false;
      // The state tells what completed: a last instance not yet connected had a connect pending,
      // anything else a read or a write.
      if (listening && !instance.connected) {
        instance.connected = ok != 0;
      } else if (!ok) {
        instance.connected = false;
      } else if (toDevice && count > 0) {
        received(std::span<const std::uint8_t>(instance.buffer.data(), count));
      }
    }
    if (!instance.connected) continue;
    if (listening) {
      // Someone else's program is refused; a new instance waits for the next one.
      if (!PipePeerIsOurUser(instance.pipe, false)) {
        ::DisconnectNamedPipe(instance.pipe);
        instance.connected = false;
        Listen(instance);
        continue;
      }
      std::string error;
      // If no new listener can be made, this instance stays last and a later pass tries again.
      if (std::unique_ptr<CInstance> next = NewInstance(toDevice, false, error)) instances.push_back(std::move(next));
    }
    if (toDevice && !instance.pending) StartRead(instance);
    if (!toDevice) StartWrite(instance);
  }
  // Connections that hung up go (never the one that listens).
  auto gone = std::remove_if(instances.begin(), instances.end() - 1, [](const std::unique_ptr<CInstance>& instance) {
    return !instance->connected && !instance->pending;
  });
  instances.erase(gone, instances.end() - 1);
}

bool CPipePort::Poll(int timeoutMs, SimWakeHandle wake,
                     const std::function<void(std::span<const std::uint8_t>)>& received) {
  if (toDevice_.empty() || fromDevice_.empty()) return false;
  // The wake handle is at index 0 and the lowest signalled index is reported, so a stop wins over
  // input ready at the same moment.
  std::vector<HANDLE> handles{static_cast<HANDLE>(wake)};
  for (auto* instances : {&toDevice_, &fromDevice_}) {
    for (const auto& instance : *instances) {
      // Instances beyond the wait's limit are still served, because Advance looks at every
      // instance after a timeout or another's completion.
      if (instance->pending && handles.size() < MAXIMUM_WAIT_OBJECTS) handles.push_back(instance->event);
    }
  }
  const DWORD woken = ::WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), FALSE,
                                               static_cast<DWORD>(timeoutMs));
  if (woken == WAIT_OBJECT_0) return false;
  Advance(toDevice_, true, received);
  Advance(fromDevice_, false, received);
  return true;
}

void CPipePort::Send(std::span<const std::uint8_t> bytes) {
  if (bytes.empty() || fromDevice_.empty()) return;
  for (std::size_t i = 0; i + 1 < fromDevice_.size(); ++i) {
    CInstance& instance = *fromDevice_[i];
    if (!instance.connected) continue;
    // The inner min keeps the unsigned subtraction from wrapping. With 1,000,000 bytes queued and
    // 40,000 in buffer, room is 1,048,576 - 1,040,000 = 8,576, and the rest of a longer message is
    // dropped for this connection.
    const std::size_t room = kMaxQueuedBytes - std::min(kMaxQueuedBytes, instance.queued.size() + instance.buffer.size());
    const std::size_t taken = std::min(room, bytes.size());
    instance.queued.insert(instance.queued.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(taken));
    StartWrite(instance);
  }
}

void CPipePort::Close() {
  const bool opened = !toDevice_.empty() || !fromDevice_.empty();
  toDevice_.clear();
  fromDevice_.clear();
  if (opened) RemoveFile(path_);
}
