#pragma once
// The program's side of the port library: its calling shapes and binding its exports by name.
// The port operations built on them belong to the link that bound it (Lumo8Link.h).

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

// The library at an absolute path, null when it cannot be loaded.
std::unique_ptr<IPortModule> OpenPortModule(const std::string& absolutePath);
// Binds every export of the module; null (after closing through whatever was bound and letting
// the module go) when one is missing or there is no module.
std::unique_ptr<CMidiPortLibrary> BindPortExports(std::unique_ptr<IPortModule> module);
// Full path of the port library beside the running executable.
std::string PortLibraryPath();
