#pragma once
// The program's side of the port library: binding its exports by name and the thin port
// operations built on them. Port operations return 0 for success and 5 for failure; every one of
// them returns 0 (or does nothing) while no library is bound.

#include <cstdint>
#include <memory>
#include <string>

// The library's C calling shapes. The program binds the library by name only, so these are
// declared here and not taken from the library's own headers.
extern "C" {
using PortReceiveCallback = void (*)(const uint8_t* bytes, int32_t count);
using PortKindEntry = int32_t (*)(int32_t kind);
using PortSetDeviceEntry = int32_t (*)(int32_t kind, int32_t device);
using PortNoArgumentEntry = int32_t (*)();
using PortInOpenEntry = int32_t (*)(PortReceiveCallback callback, int32_t device);
using PortOutOpenEntry = int32_t (*)(int32_t device);
using PortBytesEntry = int32_t (*)(const uint8_t* bytes, int32_t count);
}

constexpr int32_t kInputPortKind = 1;
constexpr int32_t kOutputPortKind = 0;
constexpr int32_t kNoDevice = -1;
constexpr int32_t kPortOk = 0;
constexpr int32_t kPortFailed = 5;

// Where the exports come from: the loaded shared library, or a table in tests.
class IPortModule {
 public:
  virtual ~IPortModule() = default;
  virtual void* Find(const char* name) = 0;
};

class CMidiPortEntries {
 public:
  explicit CMidiPortEntries(int32_t kind) : portKind(kind) {}
  virtual ~CMidiPortEntries() = default;

  int32_t portKind;
  PortSetDeviceEntry setDeviceId = nullptr;  // bound, never called
  PortKindEntry getDeviceId = nullptr;
  void* getErrorText = nullptr;  // bound, never called
  PortKindEntry getLastResult = nullptr;
};

class CMidiInEntries : public CMidiPortEntries {
 public:
  CMidiInEntries() : CMidiPortEntries(kInputPortKind) {}
  ~CMidiInEntries() override = default;

  PortInOpenEntry open = nullptr;
  PortNoArgumentEntry close = nullptr;
  PortNoArgumentEntry start = nullptr;
  PortNoArgumentEntry stop = nullptr;
};

class CMidiOutEntries : public CMidiPortEntries {
 public:
  CMidiOutEntries() : CMidiPortEntries(kOutputPortKind) {}
  ~CMidiOutEntries() override = default;

  PortOutOpenEntry open = nullptr;
  PortNoArgumentEntry close = nullptr;
  PortBytesEntry write = nullptr;  // bound, never called
  PortBytesEntry dump = nullptr;
};

class CMidiPortLibrary {
 public:
  CMidiPortLibrary() = default;
  // Closes both ports through the library (when bound) before letting it go.
  virtual ~CMidiPortLibrary();
  CMidiPortLibrary(const CMidiPortLibrary&) = delete;
  CMidiPortLibrary& operator=(const CMidiPortLibrary&) = delete;

  CMidiInEntries in;
  CMidiOutEntries out;
  std::unique_ptr<IPortModule> library;  // null when not loaded
  void* getCurrentInstrument = nullptr;  // bound, never called
  void* selectDevice = nullptr;          // bound, never called
};

// Binds the port library that sits beside the running executable (never one from the search
// path or the working folder). 1 bound, 0 not; 0 also when a library is bound already.
int LoadPortLibrary();
// The same for a library at an absolute path.
int LoadPortLibraryFrom(const std::string& absolutePath);
// The same for exports from any module; a null module counts as a library that failed to load.
int BindPortLibrary(std::unique_ptr<IPortModule> module);
// Full path LoadPortLibrary uses.
std::string PortLibraryPath();
void UnloadPortLibrary();
// The binding in force, null when none (for tests and diagnostics).
const CMidiPortLibrary* BoundPortLibrary();

int32_t OpenMidiIn(int32_t device);
int32_t CloseMidiIn();
int32_t OpenMidiOut(int32_t device);
int32_t CloseMidiOut();
int32_t IsMidiInDevice(int32_t device);
int32_t IsMidiOutDevice(int32_t device);
// Sends one complete message when the output port is set to outDevice; otherwise sends nothing
// and returns 0. Else the library's last result for the output port.
int32_t SendSysEx(const uint8_t* bytes, int32_t length, int32_t outDevice);
