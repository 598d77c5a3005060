#pragma once
// Writes to a connected simulator socket. The socket is non-blocking so that a Send waiting for
// a device that does not read can be woken and cancelled.

#include "../MidiBackend.h"

class CSocketOutputConnection : public IMidiOutputConnection {
 public:
  explicit CSocketOutputConnection(int socketFd);  // takes the socket over
  ~CSocketOutputConnection() override;

  int32_t Send(const uint8_t* bytes, size_t count, const std::atomic<bool>& cancel) override;
  void WakeUp() override;

 private:
  int socket_;
  int wakeRead_ = -1;
  int wakeWrite_ = -1;
};
