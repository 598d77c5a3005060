#pragma once
// A stand-in for the device at the far end of a simulator socket: it accepts every connection,
// records every byte any connection writes, and sends scripted bytes to every connection.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TempFolder.h"

class CSocketTestPeer {
 public:
  explicit CSocketTestPeer(std::string path);  // listens on path
  ~CSocketTestPeer();
  CSocketTestPeer(const CSocketTestPeer&) = delete;
  CSocketTestPeer& operator=(const CSocketTestPeer&) = delete;

  bool Listening() const { return listener_ >= 0; }
  bool WaitForConnections(size_t count, int timeoutMs = 5000);
  // Writes the bytes to every connection that reads; connections that refuse are skipped.
  void Send(const std::vector<uint8_t>& bytes);
  // True once the far ends have read every byte sent to them, and a moment more for the reader
  // to hand what it read on: what a test sends "before Start" has then been taken while stopped.
  bool WaitUntilTaken(int timeoutMs = 5000);
  std::vector<uint8_t> Received();
  bool WaitForReceived(size_t count, int timeoutMs = 5000);
  // While paused nothing is read, so a writer's socket fills up.
  void PauseReading(bool paused);

 private:
  void Loop();
  void Wake();

  std::string path_;
  int listener_ = -1;
  int wakeRead_ = -1;
  int wakeWrite_ = -1;
  std::mutex mutex_;
  std::vector<int> connections_;
  std::vector<uint8_t> received_;
  bool paused_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

// A private socket folder for one test, named in LUMO_MIDI_SOCKET_DIR while it lives.
class CTempSocketFolder {
 public:
  CTempSocketFolder();
  ~CTempSocketFolder();
  const std::string& Path() const { return folder_.Path(); }
  std::string SocketPath(const std::string& name) const { return folder_ / (name + ".sock"); }

 private:
  CTempFolder folder_;
};
