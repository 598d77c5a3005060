#pragma once
// Tells whether a JACK port is still there. RtMidi's JACK output takes messages into a ring that
// its process callback empties; when the server stops or the far port goes, it goes on taking
// them without a word. A client of our own, told by the server when it shuts down, lets a send
// to a port that is gone fail instead.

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

 private:
  static void OnShutdown(void* user);
  _jack_client* client_ = nullptr;
  std::string portName_;
  std::atomic<bool> serverGone_{false};
};
