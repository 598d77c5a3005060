#include "RtMidiBackend.h"

#include <RtMidi.h>

#include <memory>
#include <mutex>

#include "../MidiBackend.h"
#include "../MidiResult.h"
#include "RtMidiInputConnection.h"
#include "RtMidiHelpers.h"
#include "RtMidiOutputConnection.h"

#if defined(__linux__)
#include <alsa/asoundlib.h>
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

// A machine without a sequencer does not grow one while the program runs.
bool SystemMidiAvailable() {
  static const bool available = ProbeSequencer();
  return available;
}
#else
bool SystemMidiAvailable() { return true; }
#endif

class CRtMidiBackend : public IMidiBackend {
 public:
  std::vector<std::string> InputPortNames() override {
    std::lock_guard lock(mutex_);
    return Names(ListingInput());
  }

  std::vector<std::string> OutputPortNames() override {
    std::lock_guard lock(mutex_);
    return Names(ListingOutput());
  }

  int32_t OpenInput(size_t index, IMidiByteSink& sink,
                    std::unique_ptr<IMidiInputConnection>& connection) override {
    if (!SystemMidiAvailable()) return kMidiNotEnabled;
    return CRtMidiInputConnection::Open(static_cast<unsigned>(index), sink, connection);
  }

  int32_t OpenOutput(size_t index, std::unique_ptr<IMidiOutputConnection>& connection) override {
    if (!SystemMidiAvailable()) return kMidiNotEnabled;
    return CRtMidiOutputConnection::Open(static_cast<unsigned>(index), connection);
  }

 private:
  // One client each for listing, made the first time the system has a MIDI service.
  RtMidi* ListingInput() {
    if (!input_ && SystemMidiAvailable()) input_ = MakeQuiet<RtMidiIn>();
    return input_.get();
  }

  RtMidi* ListingOutput() {
    if (!output_ && SystemMidiAvailable()) output_ = MakeQuiet<RtMidiOut>();
    return output_.get();
  }

  template <typename Port>
  static std::unique_ptr<Port> MakeQuiet() {
    try {
      auto port = std::make_unique<Port>(RtMidiSystemApi(), "LUMO DATA DESK");
      port->setErrorCallback(IgnoreRtMidiError, nullptr);
      return port;
    } catch (const RtMidiError&) {
      return nullptr;
    }
  }

  static std::vector<std::string> Names(RtMidi* port) {
    std::vector<std::string> names;
    if (port == nullptr) return names;
    try {
      unsigned count = port->getPortCount();
      for (unsigned i = 0; i < count; ++i) names.push_back(port->getPortName(i));
    } catch (const RtMidiError&) {
      names.clear();
    }
    return names;
  }

  std::mutex mutex_;
  std::unique_ptr<RtMidiIn> input_;
  std::unique_ptr<RtMidiOut> output_;
};

}  // namespace

IMidiBackend& RtMidiBackend() {
  static CRtMidiBackend backend;
  return backend;
}
