#pragma once
// What the input and the output port share: the device number they open, and the result code
// of the MIDI service's last call in their last operation (on the input port, kMidiInputLost
// once the device reported received data lost since then).

#include <atomic>
#include <cstdint>

class CMidiPort {
 public:
  static constexpr int32_t kInputKind = 1;
  static constexpr int32_t kOutputKind = 0;

  explicit CMidiPort(int32_t kind);
  virtual ~CMidiPort() = default;
  CMidiPort(const CMidiPort&) = delete;
  CMidiPort& operator=(const CMidiPort&) = delete;

  // Releases the device before the port goes away.
  virtual void Destroy() {}
  // Returns the previous device number; stores device only when it is a device of this kind.
  virtual int32_t SetDeviceID(int32_t device);
  virtual int32_t GetDeviceID() const { return deviceId_; }
  // Result of the text query; the description of the last result goes into text.
  virtual int32_t GetErrorText(char* text, int32_t textSize) const;
  virtual int32_t GetLastResult() const { return lastResult_; }

  int32_t Kind() const { return kind_; }

 protected:
  // The device named by the default instrument of the settings, else device 0.
  void TakeDefaultDevice();
  uint32_t DeviceCount() const;
  int32_t Record(int32_t result) {
    lastResult_ = result;
    return result;
  }
  int Succeeded() const { return lastResult_ == 0 ? 1 : 0; }

  int32_t kind_;
  int32_t deviceId_ = 0;
  // The input thread sets it too, when the device reports lost input.
  std::atomic<int32_t> lastResult_{0};
};
