/*
 * Offers the simulator as two virtual RtMidi ports, on JACK or the ALSA sequencer. Input arrives
 * in a callback, which stores the bytes under a mutex and writes to a pipe; Poll waits on that
 * pipe and hands the bytes on in its caller's thread. Output runs through a splitter, as the
 * service takes whole messages. A failed Open may leave some of this in place for Close to
 * release.
 */
#include "SystemPort.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "SystemMidiPorts.h"
#include "SystemMidiServices.h"

namespace {

// Our port as the port lists show it: RtMidi names it "<client>:<port>", on the ALSA sequencer
// with the client and port numbers after it.
bool ListedName(SystemPortDirection direction, RtMidi::Api api, const std::string& prefix, std::string& shown) {
  for (const CSystemMidiPort& port : ListSystemMidiPorts(direction)) {
    if (port.api != api || port.rtmidiName.rfind(prefix, 0) != 0) continue;
    const std::string rest = port.rtmidiName.substr(prefix.size());
    // The name must end here or go on with a space: for the prefix Sim:out, "Sim:out 128:0" fits
    // and "Sim:output" does not.
    if (!rest.empty() && rest[0] != ' ') continue;
    shown = port.shownName;
    return true;
  }
  return false;
}

}  // namespace

CSystemPort::~CSystemPort() { Close(); }

bool CSystemPort::Open(const std::string& name, std::string& error) {
  SilenceJack();
  RtMidi::Api api = RtMidi::UNSPECIFIED;
  if (JackServerRunning())
    api = RtMidi::UNIX_JACK;
  else if (AlsaSequencerAvailable())
    api = RtMidi::LINUX_ALSA;
  if (api == RtMidi::UNSPECIFIED) {
    error = "no system MIDI service: no JACK server runs and there is no ALSA sequencer";
    return false;
  }
  int pipeFds[2];
  if (pipe(pipeFds) != 0) {
    error = "cannot create a pipe";
    return false;
  }
  wakeRead_ = pipeFds[0];
  wakeWrite_ = pipeFds[1];
  // Non-blocking at both ends: Poll can drain the pipe until it is empty, and the callback does
  // not wait on a full one.
  for (int fd : pipeFds) {
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  }
  try {
    out_ = std::make_unique<RtMidiOut>(api, name);
    latch_.Watch(*out_);
    out_->openVirtualPort("out");
    in_ = std::make_unique<RtMidiIn>(api, name + " in");
    latch_.Watch(*in_);
    // The device sees everything the wire carries, clock and active sensing included.
    in_->ignoreTypes(false, false, false);
    // The callback is in place before the port opens, so no message lands in RtMidi's own queue
    // instead.
    in_->setCallback(&CSystemPort::OnMessage, this);
    in_->openVirtualPort("in");
  } catch (const RtMidiError& e) {
    error = "cannot open the system MIDI ports: " + e.getMessage();
    return false;
  }
  if (latch_.Failed()) {
    error = "cannot open the system MIDI ports";
    return false;
  }
  if (api == RtMidi::UNIX_JACK) {
    jackWatch_ = std::make_unique<CJackPortWatch>();
    if (!jackWatch_->Watch(name + ":out")) {
      error = "the JACK server went away";
      return false;
    }
  }
  // The directions are those of other programs: our out port is an input to them.
  if (!ListedName(SystemPortDirection::kInput, api, name + ":out", inPortName_) ||
      !ListedName(SystemPortDirection::kOutput, api, name + " in:in", outPortName_)) {
    error = "the system MIDI service does not list the ports just made";
    return false;
  }
  return true;
}

void CSystemPort::OnMessage(double, std::vector<unsigned char>* message, void* user) {
  if (message == nullptr || message->empty()) return;
  auto* port = static_cast<CSystemPort*>(user);
  {
    std::lock_guard lock(port->mutex_);
    port->received_.insert(port->received_.end(), message->begin(), message->end());
  }
  const char wake = 1;
  // Only an interrupted write is repeated. A full pipe needs no further byte, as those in it
  // already wake Poll.
  while (write(port->wakeWrite_, &wake, 1) < 0 && errno == EINTR) {
  }
}

bool CSystemPort::Poll(int timeoutMs, int wakeFd,
                       const std::function<void(std::span<const std::uint8_t>)>& received) {
  pollfd fds[2] = {{wakeFd, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
  if (poll(fds, 2, timeoutMs) <= 0) return true;
  if (fds[0].revents & POLLIN) return false;
  if (fds[1].revents & POLLIN) {
    char drain[64];
    // The pipe is drained before the bytes are taken. A message arriving in between leaves its
    // wake byte, costing at most an empty round; the other order could swallow the wake byte of a
    // message still waiting.
    while (read(wakeRead_, drain, sizeof drain) > 0) {
    }
    std::vector<std::uint8_t> bytes;
    {
      std::lock_guard lock(mutex_);
      bytes.swap(received_);
    }
    if (!bytes.empty()) received(bytes);
  }
  return true;
}

void CSystemPort::Send(std::span<const std::uint8_t> bytes) {
  if (!out_) return;
  // The splitter keeps its state, so a message may be spread over several calls.
  splitter_.Feed(bytes, [this](std::span<const std::uint8_t> message) {
    if (jackWatch_ && !jackWatch_->PortAlive()) return;  // the cable is gone
    try {
      out_->sendMessage(message.data(), message.size());
    } catch (const RtMidiError&) {
      // A message the service will not take is lost, as on a cable nobody listens to.
    }
  });
}

void CSystemPort::Close() {
  // The input goes first: its callback writes to the pipe.
  in_.reset();
  out_.reset();
  jackWatch_.reset();
  if (wakeRead_ >= 0) close(wakeRead_);
  if (wakeWrite_ >= 0) close(wakeWrite_);
  // With -1 stored and the pointers empty, a second Close does nothing and Send returns early.
  wakeRead_ = wakeWrite_ = -1;
}
