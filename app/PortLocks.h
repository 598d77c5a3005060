#pragma once
// Keeps other programs of ours off the chosen MIDI ports while this one uses them: two programs
// on one device would break each other's transfers without either noticing.

#include <memory>
#include <string>
#include <vector>

#include "AppState.h"
#include "PortLock.h"

class CPortLocks {
 public:
  // Locks the IN and OUT ports of the selection (a port without a number needs none). False when
  // another program holds one; busyPort then names it and nothing is held. Ports whose lock file
  // cannot be made are used unlocked.
  bool Acquire(const CPortSelection& ports, std::string& busyPort);
  void Release() { locks_.clear(); held_ = false; }
  bool Held() const { return held_; }

 private:
  std::vector<std::unique_ptr<CPortLock>> locks_;
  bool held_ = false;
};

// What the user is told when another program holds the port.
std::string PortInUseMessage(const std::string& portName);
