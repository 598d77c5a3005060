#pragma once
// One program at a time on a MIDI port: an advisory lock on a file in the user's runtime folder,
// named after the port. It is held while the object lives, and the kernel drops it when the
// process ends however it ends, so a crashed program never leaves a port locked.

#include <memory>
#include <string>

enum class PortLockResult {
  Locked,       // this object holds the port now
  InUse,        // another program (or another lock of this one) holds it
  Unavailable,  // no lock file could be made; nothing is held
};

class CPortLock {
 public:
  ~CPortLock();
  CPortLock(const CPortLock&) = delete;
  CPortLock& operator=(const CPortLock&) = delete;

  // key names the port (see MidiPortIdentity); any text will do, it is hashed into the file name.
  static PortLockResult Acquire(const std::string& key, std::unique_ptr<CPortLock>& lock);

 private:
  explicit CPortLock(int fd) : fd_(fd) {}
  int fd_;
};

// $XDG_RUNTIME_DIR/lumodesk-locks, else /tmp/lumodesk-locks-<uid>.
std::string PortLockFolder();
