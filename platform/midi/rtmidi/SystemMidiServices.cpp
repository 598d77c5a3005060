#include "SystemMidiServices.h"

#include <unistd.h>

#if defined(__linux__)
#include <alsa/asoundlib.h>
#endif
#if defined(LUMO_WITH_JACK)
#include <execinfo.h>
#include <jack/jack.h>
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

bool JackServerRunning() {
#if defined(LUMO_WITH_JACK)
  LoadUnwinderOnThisThread();
  SilenceJack();
  jack_status_t status{};
  // JackNoStartServer: looking must never start a server, nor touch any but the one named by
  // JACK_DEFAULT_SERVER (or the default one).
  jack_client_t* client = jack_client_open(JackHelperClientName("probe").c_str(),
                                           static_cast<jack_options_t>(JackNoStartServer), &status);
  if (client == nullptr) return false;
  jack_client_close(client);
  return true;
#else
  return false;
#endif
}

std::vector<RtMidi::Api> AvailableMidiApis() {
#if defined(__linux__)
  std::vector<RtMidi::Api> apis;
  if (AlsaSequencerAvailable()) apis.push_back(RtMidi::LINUX_ALSA);
  if (JackServerRunning()) apis.push_back(RtMidi::UNIX_JACK);
  return apis;
#elif defined(__APPLE__)
  return {RtMidi::MACOSX_CORE};
#elif defined(_WIN32)
  return {RtMidi::WINDOWS_MM};
#else
  return {};
#endif
}
