#pragma once
// The library's application object: made when the library is loaded, destroyed when it is
// unloaded.

#include "MidiPortPair.h"

class CPortLinkApp {
 public:
  CPortLinkApp();
  CMidiPortPair& Ports() { return ports_; }

 private:
  CMidiPortPair ports_;
};

CPortLinkApp& ThePortLinkApp();
