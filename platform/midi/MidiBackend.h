#pragma once
// What a family of MIDI ports (the system's, the simulator's sockets) offers to the device layer.
// Each backend lives in a folder of its own with the same three classes: the backend (its port
// list and how to open a port), an input connection and an output connection.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Receives the raw bytes an input connection reads, on the connection's own thread.
class IMidiByteSink {
 public:
  virtual ~IMidiByteSink() = default;
  virtual void OnMidiBytes(const uint8_t* bytes, size_t count) = 0;
  // Received data was lost before the connection could read it (the service's buffer overran):
  // what follows may lack bytes of the messages around it.
  virtual void OnMidiInputLost() = 0;
};

// An open input port. It calls its sink from its own thread until it is destroyed; the
// destructor returns only when no call is running and none will follow.
class IMidiInputConnection {
 public:
  virtual ~IMidiInputConnection() = default;
};

// An open output port.
class IMidiOutputConnection {
 public:
  virtual ~IMidiOutputConnection() = default;
  // Sends the bytes; may block while the port is busy. Returns early, with what is left unsent,
  // once cancel is set and WakeUp was called.
  virtual int32_t Send(const uint8_t* bytes, size_t count, const std::atomic<bool>& cancel) = 0;
  // Wakes a Send that waits for the port (called from another thread).
  virtual void WakeUp() = 0;
};

class IMidiBackend {
 public:
  virtual ~IMidiBackend() = default;
  // The family's short name ("system", "socket"), which starts each of its ports' identities.
  virtual const char* Name() const = 0;
  // What names the port for every program at once (port locks key on it): the same port gives
  // the same text whichever program, folder spelling or number led to it.
  virtual std::string PortIdentity(const std::string& name) = 0;
  virtual std::vector<std::string> InputPortNames() = 0;
  virtual std::vector<std::string> OutputPortNames() = 0;
  // Opens the port of that name in the backend's list (by name: the list may have changed since
  // it was read). Results are MidiResult codes; kMidiBadDeviceId when no such port is there.
  virtual int32_t OpenInput(const std::string& name, IMidiByteSink& sink,
                            std::unique_ptr<IMidiInputConnection>& connection) = 0;
  virtual int32_t OpenOutput(const std::string& name, std::unique_ptr<IMidiOutputConnection>& connection) = 0;
};
