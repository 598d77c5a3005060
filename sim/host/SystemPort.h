#pragma once
// The simulated device as a pair of virtual ports on the system's MIDI service: JACK while a
// JACK server runs, else the ALSA sequencer. Any MIDI program can connect to them. The device's
// MIDI OUT is client <name>, port "out"; its MIDI IN is client "<name> in", port "in".

#include <RtMidi.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "JackPortWatch.h"
#include "MidiMessageSplitter.h"
#include "RtMidiErrorLatch.h"
#include "SimHostPort.h"

class CSystemPort : public ISimHostPort {
 public:
  CSystemPort() = default;
  ~CSystemPort() override;
  CSystemPort(const CSystemPort&) = delete;
  CSystemPort& operator=(const CSystemPort&) = delete;

  bool Open(const std::string& name, std::string& error);
  // The ports as lumodesk-cli ports lists them: the one to choose as MIDI IN, and as MIDI OUT.
  const std::string& InPortName() const { return inPortName_; }
  const std::string& OutPortName() const { return outPortName_; }

  bool Poll(int timeoutMs, int wakeFd, const std::function<void(std::span<const std::uint8_t>)>& received) override;
  void Send(std::span<const std::uint8_t> bytes) override;
  void Close() override;

 private:
  static void OnMessage(double deltaSeconds, std::vector<unsigned char>* message, void* user);

  CRtMidiErrorLatch latch_;  // before the clients: RtMidi may report while they close
  std::unique_ptr<RtMidiOut> out_;
  std::unique_ptr<RtMidiIn> in_;
  // RtMidi's JACK output waits, spinning, for room that a stopped server never makes.
  std::unique_ptr<CJackPortWatch> jackWatch_;
  std::string inPortName_;
  std::string outPortName_;
  CMidiMessageSplitter splitter_;
  int wakeRead_ = -1;
  int wakeWrite_ = -1;
  std::mutex mutex_;
  std::vector<std::uint8_t> received_;  // filled on the service's thread, taken by Poll
};
