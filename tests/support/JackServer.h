#pragma once
// A private JACK server for one test: jackd with the dummy driver (no audio hardware, no
// real-time rights needed) under a name nobody else uses, so a user's own server and the servers
// of tests running beside it are never touched. Clients reach it through JACK_DEFAULT_SERVER.

#include <string>

#include "ChildProcess.h"

class CJackServer {
 public:
  CJackServer() = default;
  ~CJackServer() { Stop(); }
  CJackServer(const CJackServer&) = delete;
  CJackServer& operator=(const CJackServer&) = delete;

  // Starts jackd and waits until a client can connect; false when jackd is missing or did not come up.
  bool Start();
  // Ends the server (SIGTERM, as a user's Ctrl+C would); its clients see it go.
  void Stop();
  const std::string& Name() const { return name_; }
  // The variable that points the programs at this server.
  Environment ClientEnvironment() const { return {{"JACK_DEFAULT_SERVER", name_}}; }

 private:
  std::string name_;
  CBackgroundProcess jackd_;
};

// True when a client can connect to the server of that name now; looks without starting one.
bool JackServerAnswers(const std::string& name);
