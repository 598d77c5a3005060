#include "JackServer.h"

#include <jack/jack.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

constexpr int kStartWithinMs = 30000;

void Quiet(const char*) {}

}  // namespace

bool JackServerAnswers(const std::string& name) {
  jack_set_error_function(Quiet);
  jack_set_info_function(Quiet);
  jack_status_t status{};
  // Named after this process: libjack sets up a client through a socket named after the client
  // alone, so equal names of tests starting side by side would meet.
  const std::string clientName = "lumo-test-probe-" + std::to_string(getpid());
  jack_client_t* client = jack_client_open(clientName.c_str(),
                                           static_cast<jack_options_t>(JackNoStartServer | JackServerName), &status,
                                           name.c_str());
  if (client == nullptr) return false;
  jack_client_close(client);
  return true;
}

bool CJackServer::Start() {
  static std::atomic<int> started{0};
  name_ = "lumo-test-" + std::to_string(getpid()) + "-" + std::to_string(started++);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartWithinMs);
  // jackd ends at once when eight servers run already (other programs' too); it may get its turn.
  while (std::chrono::steady_clock::now() < deadline) {
    if (!jackd_.Start("/usr/bin/jackd", {"--no-realtime", "-S", "-n", name_, "-d", "dummy", "-r", "48000", "-p", "256"},
                      {}, ""))
      return false;
    while (std::chrono::steady_clock::now() < deadline && jackd_.Alive()) {
      if (JackServerAnswers(name_)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    jackd_.Stop();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  return false;
}

void CJackServer::Stop() { jackd_.Stop(); }
