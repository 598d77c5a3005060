/*
 * Holds a JACK client open so that a sender can ask whether its port still exists. Watch opens and
 * activates the client, the shutdown callback sets an atomic flag, and PortAlive looks the port up
 * by name unless the flag is set. Built without JACK, Watch and PortAlive both return false.
 */
#include "JackPortWatch.h"

#if defined(LUMO_WITH_JACK)
#include <jack/jack.h>
#endif

#include "SystemMidiServices.h"

CJackPortWatch::~CJackPortWatch() {
#if defined(LUMO_WITH_JACK)
  if (client_ != nullptr) jack_client_close(client_);
#endif
}

bool CJackPortWatch::Watch(const std::string& portName) {
#if defined(LUMO_WITH_JACK)
  SilenceJack();
  portName_ = portName;
  jack_status_t status{};
  client_ = jack_client_open(JackHelperClientName("watch").c_str(), static_cast<jack_options_t>(JackNoStartServer), &status);
  if (client_ == nullptr) return false;
  // Registered before activation, so a shutdown after it is not missed. If activation fails, the
  // client stays in client_ for the destructor to close.
  jack_on_shutdown(client_, &CJackPortWatch::OnShutdown, this);
  // Activated, or the server never tells this client it is going.
  if (jack_activate(client_) != 0) return false;
  return true;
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

void CJackPortWatch::OnShutdown(void* user) { static_cast<CJackPortWatch*>(user)->serverGone_ = true; }
