#pragma once
// One program at a time on a MIDI port: an advisory lock on a file in the user's runtime folder,
// named after the port. It is held while the object lives, and the kernel drops it when the
// process ends however it ends, so a crashed program never leaves a port locked.

#include <cstdint>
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
  // A file descriptor, or a Windows file handle.
  explicit CPortLock(intptr_t file) : file_(file) {}
  intptr_t file_;
};

// $XDG_RUNTIME_DIR/lumodesk-locks, else /tmp/lumodesk-locks-<uid> (on Windows
// %LOCALAPPDATA%\lumodesk\locks).
std::string PortLockFolder();
// The lock file's name in that folder for a port key: a hash, as port names may hold any byte.
std::string PortLockFileName(const std::string& key);
