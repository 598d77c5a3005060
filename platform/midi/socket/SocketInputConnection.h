#pragma once
// Reads a connected simulator socket on a thread of its own and passes every byte on.

#include <thread>

#include "../MidiBackend.h"

class CSocketInputConnection : public IMidiInputConnection {
 public:
  CSocketInputConnection(int socketFd, IMidiByteSink& sink);  // takes the socket over
  ~CSocketInputConnection() override;

 private:
  void ReadLoop();

  int socket_;
  int wakeRead_ = -1;
  int wakeWrite_ = -1;
  IMidiByteSink& sink_;
  std::thread reader_;
};
