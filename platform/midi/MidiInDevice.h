#pragma once
// An open MIDI input device. The caller queues buffers; System Exclusive data fills them in
// order, and a buffer comes back (done flag set, a kMidiInLongDataMessage on the caller's thread
// queue) when it holds a whole message up to its F7, when it is full, or when Stop or Reset hands
// it back. Short messages arrive on the same queue as kMidiInDataMessage, and a loss the port's
// service reported (received data it dropped) as kMidiInLostDataMessage. Nothing is received
// before Start.
//
// All operations are safe to call from any thread; the caller's buffers are touched only while
// they are queued.

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

#include "MidiBackend.h"
#include "MidiHeader.h"
#include "MidiInputParser.h"
#include "ThreadMessageQueue.h"

class CMidiInDevice : private IMidiByteSink, private IMidiParserOutput {
 public:
  // Opens device number device; notifications go to notify, which must outlive the device.
  static int32_t Open(uint32_t device, CThreadMessageQueue& notify,
                      std::unique_ptr<CMidiInDevice>& opened);
  ~CMidiInDevice() override;
  CMidiInDevice(const CMidiInDevice&) = delete;
  CMidiInDevice& operator=(const CMidiInDevice&) = delete;

  int32_t PrepareHeader(MidiHeader* header);
  int32_t UnprepareHeader(MidiHeader* header);  // kMidiStillPlaying while queued
  int32_t AddBuffer(MidiHeader* header);
  int32_t Start();
  int32_t Stop();   // hands back a partly filled buffer; empty ones stay queued
  int32_t Reset();  // stops and hands back every queued buffer
  // Disconnects the port; kMidiStillPlaying while buffers are queued (the device stays open).
  int32_t Close();

  // System Exclusive bytes received while no buffer was queued wait here, up to this many.
  static constexpr size_t kPendingLimit = 64 * 1024;

 private:
  explicit CMidiInDevice(CThreadMessageQueue& notify);

  void OnMidiBytes(const uint8_t* bytes, size_t count) override;
  void OnMidiInputLost() override;
  void OnShortMessage(uint32_t packed) override;
  void OnSysExByte(uint8_t byte) override;
  void OnSysExCutShort() override;
  void FillBuffers();
  void HandBack(MidiHeader* header);
  void StopLocked();

  CThreadMessageQueue& notify_;
  std::mutex mutex_;
  std::deque<MidiHeader*> queued_;
  // Bytes waiting for a buffer; kCutShort marks where a message ended without F7.
  static constexpr uint16_t kCutShort = 0x100;
  std::deque<uint16_t> pending_;
  CMidiInputParser parser_;
  bool overflowing_ = false;     // dropping the rest of a message that did not fit
  bool messagePending_ = false;  // bytes of the current message wait in pending_
  bool started_ = false;
  bool closed_ = false;
  std::unique_ptr<IMidiInputConnection> connection_;
};
