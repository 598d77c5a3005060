/*
 * Keeps one JACK client open beside RtMidi's and answers from it. Watch must come first: it opens
 * and activates the client that PortAlive and Connect then use. When the server shuts down,
 * OnShutdown sets a flag that makes both return false from then on, and counts the watch in a
 * process-wide counter until its destructor has run.
 */
#include "JackPortWatch.h"

#if defined(LUMO_WITH_JACK)
#include <jack/jack.h>

#include <cerrno>
#endif

#include "SystemMidiServices.h"

namespace {

std::atomic<int> watchesOfGoneServers{0};

}  // namespace

CJackPortWatch::~CJackPortWatch() {
  CloseJackClient(client_);
  // Lowered only after the client is closed, so OpenJackClient refuses new clients until then.
  if (serverGone_) --watchesOfGoneServers;
}

bool CJackPortWatch::Watch(const std::string& portName) {
#if defined(LUMO_WITH_JACK)
  portName_ = portName;
  client_ = OpenJackClient("watch");
  if (client_ == nullptr) return false;
  jack_on_shutdown(client_, &CJackPortWatch::OnShutdown, this);
  // Activated, or the server never tells this client it is going.
  if (jack_activate(client_) != 0) return false;
  return !serverGone_;
#else
  (void)portName;
  return false;
#endif
}

bool CJackPortWatch::PortAlive() const {
#if defined(LUMO_WITH_JACK)
  if (client_ == nullptr || serverGone_) return false;
  return jack_port_by_name(client_, portName_.c_str()) != nullptr;
#else
  return false;
#endif
}

bool CJackPortWatch::Connect(const std::string& source, const std::string& destination) {
#if defined(LUMO_WITH_JACK)
  if (client_ == nullptr || serverGone_) return false;
  const int result = jack_connect(client_, source.c_str(), destination.c_str());
  return result == 0 || result == EEXIST;
#else
  (void)source;
  (void)destination;
  return false;
#endif
}

bool CJackPortWatch::ClientsOfAGoneServerOpen() { return watchesOfGoneServers > 0; }

void CJackPortWatch::OnShutdown(void* user) {
  auto* watch = static_cast<CJackPortWatch*>(user);
  // exchange counts each watch at most once, matching the destructor's single decrement.
  if (!watch->serverGone_.exchange(true)) ++watchesOfGoneServers;
}
