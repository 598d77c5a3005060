#include "MidiBackends.h"

#include "rtmidi/RtMidiBackend.h"
// The simulator's cable: a Unix-domain socket, or on Windows a named pipe.
#ifdef _WIN32
#include "pipe/PipeBackend.h"
#else
#include "socket/SocketBackend.h"
#endif

const std::vector<IMidiBackend*>& MidiBackends() {
#ifdef _WIN32
  static const std::vector<IMidiBackend*> backends{&RtMidiBackend(), &PipeBackend()};
#else
  static const std::vector<IMidiBackend*> backends{&RtMidiBackend(), &SocketBackend()};
#endif
  return backends;
}
