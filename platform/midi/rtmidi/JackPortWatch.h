#pragma once
// A JACK client of our own beside RtMidi's. It tells whether a port is still there: RtMidi's JACK
// output takes messages into a ring that its process callback empties, and when the server stops
// or the far port goes it goes on taking them without a word; the server tells this client when
// it shuts down, so a send to a port that is gone fails instead. It also connects ports by name,
// so that RtMidi never has to look a port up by a number that moves as other ports come and go.

#include <atomic>
#include <string>

struct _jack_client;

class CJackPortWatch {
 public:
  CJackPortWatch() = default;
  ~CJackPortWatch();
  CJackPortWatch(const CJackPortWatch&) = delete;
  CJackPortWatch& operator=(const CJackPortWatch&) = delete;

  // False when no server answers.
  bool Watch(const std::string& portName);
  bool PortAlive() const;
  bool ServerGone() const { return serverGone_; }
  // Connects two ports by their full names; true when they are connected afterwards.
  bool Connect(const std::string& source, const std::string& destination);
  // Whether a watch of this process saw its server go and is still open: libjack must not open
  // another client then (see JackServerMayAnswer).
  static bool ClientsOfAGoneServerOpen();

 private:
  static void OnShutdown(void* user);
  _jack_client* client_ = nullptr;
  std::string portName_;
  std::atomic<bool> serverGone_{false};
};
