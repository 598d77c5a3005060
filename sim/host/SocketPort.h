#pragma once
// The simulator's end of the socket MIDI cable: a Unix stream socket that takes any number of
// connections. Every byte any connection writes is MIDI IN; MIDI OUT goes to every connection
// that still reads, never blocking on a slow one: what the system will not take at once waits
// in a queue of up to 1 MiB per connection, and a connection that falls further behind than
// that misses the bytes.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "SimHostPort.h"

class CSocketPort : public ISimHostPort {
 public:
  CSocketPort() = default;
  ~CSocketPort() override;
  CSocketPort(const CSocketPort&) = delete;
  CSocketPort& operator=(const CSocketPort&) = delete;

  // $LUMO_MIDI_SOCKET_DIR, else $XDG_RUNTIME_DIR/lumodesk-midi, else /tmp/lumodesk-midi-<uid>.
  static std::string SocketFolder();

  // Creates the folder if needed and listens on <folder>/<name>.sock. A stale socket left by a
  // simulator that died is replaced; one that still answers is not.
  bool Open(const std::string& folder, const std::string& name, std::string& error);
  const std::string& Path() const { return path_; }

  // Waits up to timeoutMs for connections, input or wakeFd becoming readable; hands every chunk
  // of input to received. Returns false when wakeFd is readable.
  bool Poll(int timeoutMs, int wakeFd, const std::function<void(std::span<const std::uint8_t>)>& received) override;
  void Send(std::span<const std::uint8_t> bytes) override;

  // Closes every connection and removes the socket file.
  void Close() override;

 private:
  static constexpr std::size_t kMaxQueuedBytes = 1 << 20;
  struct CConnection {
    int fd = -1;
    bool reads = true;  // false once it shut its reading side
    std::vector<std::uint8_t> queued;  // MIDI OUT the system did not take yet
  };
  void Accept();
  static void Flush(CConnection& connection);

  int listenFd_ = -1;
  std::string path_;
  std::vector<CConnection> connections_;
};
