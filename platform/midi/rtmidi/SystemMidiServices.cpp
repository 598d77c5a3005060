#include "SystemMidiServices.h"

#include <unistd.h>

#if defined(__linux__)
#include <alsa/asoundlib.h>
#endif
#if defined(LUMO_WITH_JACK)
#include <dlfcn.h>
#include <execinfo.h>
#include <jack/jack.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "JackPortWatch.h"
#include "QuietStderr.h"
#endif

namespace {

#if defined(__linux__)
// libasound reports a missing sequencer on stderr; a library must stay quiet.
void SilentAlsaErrorHandler(const char*, int, const char*, int, const char*, ...) {}

bool ProbeSequencer() {
  snd_lib_error_set_handler(SilentAlsaErrorHandler);
  snd_seq_t* sequencer = nullptr;
  if (snd_seq_open(&sequencer, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0) {
    // Nobody else in the process uses ALSA then; its cached configuration would outlive us.
    snd_config_update_free_global();
    return false;
  }
  snd_seq_close(sequencer);
  return true;
}
#endif

#if defined(LUMO_WITH_JACK)
void SilentJackMessage(const char*) {}

// libjack's threads end through pthread_exit, whose first use in a process loads libgcc_s under
// the loader's lock. The port library lists the ports while it is itself being loaded (to find
// its default port), so this thread may hold that lock, and a JACK thread ending would wait for
// it for good while we wait for the thread. Loading libgcc_s here first, on this thread (the
// lock is ours to take again), keeps that from happening: backtrace loads it the same way.
void LoadUnwinderOnThisThread() {
  static const bool loaded = [] {
    void* frames[1];
    return backtrace(frames, 1) >= 0;
  }();
  (void)loaded;
}

// PipeWire brings a libjack of its own, which talks to PipeWire and keeps no files in /dev/shm.
bool PipeWiresLibjack() {
  static const bool pipeWire = [] {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&jack_client_open), &info) == 0 || info.dli_fname == nullptr) return false;
    return std::strstr(info.dli_fname, "pipewire") != nullptr;
  }();
  return pipeWire;
}

// Whether a server listens on the socket a jackd2 client connects to first. libjack makes its
// metadata database in /dev/shm (jack_db-UID) as soon as a client starts to open, server or not,
// and a program under a file size limit leaves it broken for every JACK client; so no client is
// opened before this answers. The name follows libjack's own: /dev/shm/jack_SERVER_UID_0, or
// jack_SERVER_0 with JACK_PROMISCUOUS_SERVER set, SERVER from JACK_DEFAULT_SERVER or "default"
// with each slash and backslash written as '_'. libjack's own server check connects and leaves too.
bool JackdSocketAnswers() {
  const char* named = std::getenv("JACK_DEFAULT_SERVER");
  std::string server = named != nullptr ? named : "default";
  for (char& c : server) {
    if (c == '/' || c == '\\') c = '_';
  }
  std::string path = "/dev/shm/jack_" + server;
  if (std::getenv("JACK_PROMISCUOUS_SERVER") == nullptr) path += "_" + std::to_string(geteuid());
  path += "_0";
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // libjack cuts a longer name at the same length.
  std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const int connected = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
  // A full backlog (EAGAIN) still means a server is there; a socket file nobody listens on is
  // what a server that was killed leaves.
  const bool answers = connected == 0 || errno == EAGAIN;
  close(fd);
  return answers;
}
#endif

}  // namespace

void SilenceJack() {
#if defined(LUMO_WITH_JACK)
  jack_set_error_function(SilentJackMessage);
  jack_set_info_function(SilentJackMessage);
#endif
}

std::string JackHelperClientName(const char* role) {
  return std::string("lumodesk-") + role + "-" + std::to_string(getpid());
}

bool AlsaSequencerAvailable() {
#if defined(__linux__)
  // A machine without a sequencer does not grow one while the program runs.
  static const bool available = ProbeSequencer();
  return available;
#else
  return false;
#endif
}

bool JackServerMayAnswer() {
#if defined(LUMO_WITH_JACK)
  // libjack frees every client of the process when a new one opens after a server went away;
  // ours would then be used after that.
  if (CJackPortWatch::ClientsOfAGoneServerOpen()) return false;
  return PipeWiresLibjack() || JackdSocketAnswers();
#else
  return false;
#endif
}

_jack_client* OpenJackClient(const char* role) {
#if defined(LUMO_WITH_JACK)
  if (!JackServerMayAnswer()) return nullptr;
  LoadUnwinderOnThisThread();
  SilenceJack();
  CQuietStderr quiet;
  jack_status_t status{};
  // JackNoStartServer: looking must never start a server, nor touch any but the one named by
  // JACK_DEFAULT_SERVER (or the default one).
  return jack_client_open(JackHelperClientName(role).c_str(), static_cast<jack_options_t>(JackNoStartServer),
                          &status);
#else
  (void)role;
  return nullptr;
#endif
}

void CloseJackClient(_jack_client* client) {
#if defined(LUMO_WITH_JACK)
  if (client == nullptr) return;
  CQuietStderr quiet;
  jack_client_close(client);
#else
  (void)client;
#endif
}

bool JackServerRunning() {
  _jack_client* client = OpenJackClient("probe");
  if (client == nullptr) return false;
  CloseJackClient(client);
  return true;
}

std::vector<RtMidi::Api> AvailableMidiApis() {
#if defined(__linux__)
  std::vector<RtMidi::Api> apis;
  if (AlsaSequencerAvailable()) apis.push_back(RtMidi::LINUX_ALSA);
  if (JackServerMayAnswer()) apis.push_back(RtMidi::UNIX_JACK);
  return apis;
#elif defined(__APPLE__)
  return {RtMidi::MACOSX_CORE};
#elif defined(_WIN32)
  return {RtMidi::WINDOWS_MM};
#else
  return {};
#endif
}
