#include "JackServer.h"

#include <jack/jack.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

namespace {

// A loaded two-core machine has taken many seconds to bring jackd up.
constexpr int kStartWithinMs = 60000;

void Quiet(const char*) {}

const char kRegistry[] = "/dev/shm/jack-shm-registry";

// A jackd2 server listens on /dev/shm/jack_NAME_UID_0 (jack_NAME_0 when promiscuous), and so does
// each client; either means a server is there.
bool AnyServerSocketLeft() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/shm", error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("jack_", 0) == 0 && name.size() > 2 && name.compare(name.size() - 2, 2, "_0") == 0 &&
        entry.is_socket(error))
      return true;
  }
  return false;
}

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

std::vector<std::string> SharedMemoryFiles(const std::string& part) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/shm", error)) {
    const std::string name = entry.path().filename().string();
    if (name.find(part) != std::string::npos) names.push_back(name);
  }
  return names;
}

bool CJackServer::Start(bool synchronous, int periodFrames) {
  static std::atomic<int> started{0};
  name_ = "lumo-test-" + std::to_string(getpid()) + "-" + std::to_string(started++);
  failure_.clear();
  std::vector<std::string> args{"--no-realtime"};
  if (synchronous) args.push_back("-S");
  args.insert(args.end(), {"-n", name_, "-d", "dummy", "-r", "48000", "-p", std::to_string(periodFrames)});
  madeRegistry_ = !std::filesystem::exists(kRegistry);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartWithinMs);
  int tries = 0;
  // jackd ends at once when eight servers run already (other programs' too); it may get its turn.
  while (std::chrono::steady_clock::now() < deadline) {
    ++tries;
    if (!jackd_.Start("/usr/bin/jackd", args, {}, "")) {
      failure_ = "/usr/bin/jackd (Debian jackd2) could not be started";
      return false;
    }
    while (std::chrono::steady_clock::now() < deadline && jackd_.Alive()) {
      if (JackServerAnswers(name_)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    jackd_.Stop();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  failure_ = "jackd -n " + name_ + " did not answer a client within " + std::to_string(kStartWithinMs / 1000) +
             " s (" + std::to_string(tries) + " starts)";
  return false;
}

void CJackServer::Stop() {
  jackd_.Stop();
  if (name_.empty()) return;
  // jackd leaves its clients' semaphores behind: jack_sem.UID_SERVER_CLIENT.
  const std::string semaphores = "jack_sem." + std::to_string(geteuid()) + "_" + name_ + "_";
  for (const std::string& file : SharedMemoryFiles(semaphores)) {
    if (file.rfind(semaphores, 0) != 0) continue;
    std::error_code error;
    std::filesystem::remove("/dev/shm/" + file, error);
  }
  std::error_code error;
  if (madeRegistry_ && !AnyServerSocketLeft()) std::filesystem::remove(kRegistry, error);
  madeRegistry_ = false;
}
