#pragma once
// A private JACK server for one test: jackd with the dummy driver (no audio hardware, no
// real-time rights needed) under a name nobody else uses, so a user's own server and the servers
// of tests running beside it are never touched. Clients reach it through JACK_DEFAULT_SERVER.
// Stopping it removes what jackd leaves in /dev/shm: its clients' semaphores, and libjack's
// registry of shared memory when this server made it and no other server is left to use it.

#include <string>
#include <vector>

#include "ChildProcess.h"

class CJackServer {
 public:
  CJackServer() = default;
  ~CJackServer() { Stop(); }
  CJackServer(const CJackServer&) = delete;
  CJackServer& operator=(const CJackServer&) = delete;

  // Starts jackd and waits until a client can connect. False when jackd is missing or did not
  // come up in time; Failure() then says which. synchronous=false starts it in JACK's default
  // (asynchronous) mode; periodFrames is the frames of one cycle at 48 kHz.
  bool Start(bool synchronous = true, int periodFrames = 256);
  const std::string& Failure() const { return failure_; }
  // Ends the server (SIGTERM, as a user's Ctrl+C would); its clients see it go.
  void Stop();
  const std::string& Name() const { return name_; }
  // The variable that points the programs at this server.
  Environment ClientEnvironment() const { return {{"JACK_DEFAULT_SERVER", name_}}; }

 private:
  std::string name_;
  std::string failure_;
  bool madeRegistry_ = false;
  CBackgroundProcess jackd_;
};

// True when a client can connect to the server of that name now; looks without starting one.
bool JackServerAnswers(const std::string& name);
// The files in /dev/shm whose names hold `part`.
std::vector<std::string> SharedMemoryFiles(const std::string& part);
