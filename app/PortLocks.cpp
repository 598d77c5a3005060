/*
 * Takes one lock per distinct port identity and keeps them in locks_ until Release or the next
 * Acquire, which starts by dropping them.
 */
#include "PortLocks.h"

#include "MessageTexts.h"
#include "MidiPortCaps.h"

bool CPortLocks::Acquire(const CPortSelection& ports, std::string& busyPort) {
  Release();
  const std::string inKey = MidiInPortIdentity(ports.inIndex);
  const std::string outKey = MidiOutPortIdentity(ports.outIndex);
  // The members are references, so the address test in the loop can tell the OUT entry from the IN
  // entry even when both keys are equal.
  const struct {
    const std::string& key;
    const std::string& name;
  } wanted[] = {{inKey, ports.inName}, {outKey, ports.outName}};
  for (const auto& port : wanted) {
    // A simulator's IN and OUT are one socket, a system device's usually share one name.
    if (port.key.empty() || (&port.key == &outKey && outKey == inKey)) continue;
    std::unique_ptr<CPortLock> lock;
    switch (CPortLock::Acquire(port.key, lock)) {
      case PortLockResult::Locked:
        locks_.push_back(std::move(lock));
        break;
      case PortLockResult::InUse:
        busyPort = port.name;
        Release();
        return false;
      case PortLockResult::Unavailable:
        break;
    }
  }
  // Set even when locks_ stayed empty, as with two empty keys.
  held_ = true;
  return true;
}

std::string PortInUseMessage(const std::string& portName) {
  return Format(kMessagePortInUse, {{"name", portName}});
}
