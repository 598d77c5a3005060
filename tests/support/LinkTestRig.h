#pragma once
// A device link on a fake clock: fake port library exports bound in process, wired to a device
// that runs on the same clock. Every millisecond the clock advances, the device runs and what it
// sent reaches the program's receive callback, as the library's input thread would deliver it.

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Clock.h"
#include "FrontEnd.h"
#include "Lumo8Link.h"
#include "MidiPortLibrary.h"
#include "MidiResult.h"
#include "RecordingFrontEnd.h"

namespace linktest {

using Bytes = std::vector<uint8_t>;

class CFakeClock : public IClock {
 public:
  uint32_t NowMs() override { return now; }
  void SleepMs(uint32_t ms) override {
    ++sleeps;
    for (uint32_t i = 0; i < ms; ++i) {
      ++now;
      if (onTick) onTick(now);
    }
  }

  uint32_t now = 0;
  uint64_t sleeps = 0;
  std::function<void(uint32_t)> onTick;
};

// The far end of the cable.
class IFakeDevice {
 public:
  virtual ~IFakeDevice() = default;
  virtual void Receive(const Bytes& bytes, uint32_t nowMs) = 0;
  // Bytes that have left the device by nowMs.
  virtual Bytes AdvanceTo(uint32_t nowMs) = 0;
};

// Answers requests from a script: each rule replies to messages that begin with its request.
class CScriptedDevice : public IFakeDevice {
 public:
  // Replies go out delayMs after the request, spacingMs apart.
  void On(Bytes requestHead, std::vector<Bytes> replies, uint32_t delayMs = 5, uint32_t spacingMs = 0) {
    rules_.push_back({std::move(requestHead), std::move(replies), delayMs, spacingMs});
  }
  // Answers each message with what the responder returns (which may keep state of its own).
  void Respond(std::function<std::vector<Bytes>(const Bytes&)> responder, uint32_t delayMs = 5) {
    responder_ = std::move(responder);
    responderDelayMs_ = delayMs;
  }
  // Sends bytes at a fixed time, whatever was asked.
  void At(uint32_t ms, Bytes bytes) { scheduled_.emplace(ms, std::move(bytes)); }

  void Receive(const Bytes& bytes, uint32_t nowMs) override {
    for (const auto& rule : rules_) {
      if (bytes.size() >= rule.request.size() && std::equal(rule.request.begin(), rule.request.end(), bytes.begin())) {
        uint32_t at = nowMs + rule.delayMs;
        for (const Bytes& reply : rule.replies) {
          scheduled_.emplace(at, reply);
          at += rule.spacingMs;
        }
      }
    }
    if (responder_) {
      for (const Bytes& reply : responder_(bytes)) scheduled_.emplace(nowMs + responderDelayMs_, reply);
    }
  }
  Bytes AdvanceTo(uint32_t nowMs) override {
    Bytes out;
    while (!scheduled_.empty() && scheduled_.begin()->first <= nowMs) {
      const Bytes& b = scheduled_.begin()->second;
      out.insert(out.end(), b.begin(), b.end());
      scheduled_.erase(scheduled_.begin());
    }
    return out;
  }

 private:
  struct CRule {
    Bytes request;
    std::vector<Bytes> replies;
    uint32_t delayMs;
    uint32_t spacingMs;
  };
  std::vector<CRule> rules_;
  std::function<std::vector<Bytes>(const Bytes&)> responder_;
  uint32_t responderDelayMs_ = 5;
  std::multimap<uint32_t, Bytes> scheduled_;
};

struct CSentMessage {
  uint32_t atMs;
  Bytes bytes;
};

// The library's two ports as the program sees them through the exports.
struct CFakePorts {
  int32_t inDevice = 0;
  int32_t outDevice = 0;
  bool inOpen = false;
  bool inStarted = false;
  bool outOpen = false;
  // An open that fails leaves the port on the device it had (as when another program holds it).
  std::set<int32_t> busyDevices;
  PortReceiveCallback callback = nullptr;
  std::vector<std::string> calls;
  std::vector<CSentMessage> sent;
  IFakeDevice* device = nullptr;
  CFakeClock* clock = nullptr;
  // The input port's last result, as the library's input thread leaves it.
  int32_t inLastResult = 0;
  // True for a delivery after which the input port reports received data lost (as an overrun
  // of the system's input buffer would); the delivery itself arrives whole.
  std::function<bool(const Bytes& delivered)> inputLosesDataAfter;

  void Pump(uint32_t now) {
    if (!device) return;
    const Bytes out = device->AdvanceTo(now);
    // Nothing listens while the input port is closed; those bytes are lost as on the cable.
    if (!inOpen || !inStarted || !callback) return;
    for (size_t at = 0; at < out.size(); at += 1024) {
      const size_t n = std::min<size_t>(1024, out.size() - at);
      callback(out.data() + at, static_cast<int32_t>(n));
      if (inputLosesDataAfter && inputLosesDataAfter(Bytes(out.begin() + static_cast<long>(at),
                                                           out.begin() + static_cast<long>(at + n))))
        inLastResult = kMidiInputLost;
    }
  }
};

// Two fake libraries can be bound at once, each with exports of its own that reach its own ports.
inline constexpr int kFakeLibrarySlots = 2;
inline std::array<CFakePorts*, kFakeLibrarySlots> g_fakePorts{};

template <int Slot>
struct CFakeExports {
  static CFakePorts& Ports() { return *g_fakePorts[Slot]; }
  static int32_t GetInstrument(char*, int32_t) { return 0; }
  static int32_t SelectDevice(const char*, const char*, const char*) { return 1; }
  static int32_t SetDeviceId(int32_t, int32_t) { return 0; }
  static int32_t GetDeviceId(int32_t kind) { return kind == 1 ? Ports().inDevice : Ports().outDevice; }
  static int32_t GetErrorText(int32_t, char*, int32_t) { return 0; }
  static int32_t GetLastResult(int32_t kind) { return kind == 1 ? Ports().inLastResult : 0; }
  static int32_t InOpen(PortReceiveCallback callback, int32_t device) {
    CFakePorts& p = Ports();
    p.calls.push_back("inOpen " + std::to_string(device));
    if (p.busyDevices.count(device)) return 0;
    if (p.inOpen) return 1;
    if (device != -1) p.inDevice = device;
    p.callback = callback;
    p.inOpen = true;
    return 1;
  }
  static int32_t InClose() {
    CFakePorts& p = Ports();
    p.calls.push_back("inClose");
    p.inOpen = p.inStarted = false;
    p.callback = nullptr;
    return 1;
  }
  static int32_t InStart() {
    Ports().calls.push_back("inStart");
    Ports().inStarted = Ports().inOpen;
    Ports().inLastResult = 0;
    return 1;
  }
  static int32_t InStop() {
    Ports().calls.push_back("inStop");
    Ports().inStarted = false;
    Ports().inLastResult = 0;
    return 1;
  }
  static int32_t OutOpen(int32_t device) {
    CFakePorts& p = Ports();
    p.calls.push_back("outOpen " + std::to_string(device));
    if (p.busyDevices.count(device)) return 0;
    if (p.outOpen) return 1;
    if (device != -1) p.outDevice = device;
    p.outOpen = true;
    return 1;
  }
  static int32_t OutClose() {
    Ports().calls.push_back("outClose");
    Ports().outOpen = false;
    return 1;
  }
  static int32_t OutWrite(const uint8_t*, int32_t) { return 0; }
  static int32_t OutDump(const uint8_t* bytes, int32_t count) {
    CFakePorts& p = Ports();
    p.calls.push_back("outDump");
    Bytes message(bytes, bytes + count);
    p.sent.push_back({p.clock ? p.clock->now : 0, message});
    if (p.device) p.device->Receive(message, p.clock ? p.clock->now : 0);
    return 1;
  }

  // The 14 exports by name.
  static const std::map<std::string, void*>& Table() {
    static const std::map<std::string, void*> table = {
        {"_ENTRYctrlGetSysCurInstrument", reinterpret_cast<void*>(&GetInstrument)},
        {"_ENTRYctrlSelectDevice", reinterpret_cast<void*>(&SelectDevice)},
        {"_ENTRYcomSetDeviceID", reinterpret_cast<void*>(&SetDeviceId)},
        {"_ENTRYcomGetDeviceID", reinterpret_cast<void*>(&GetDeviceId)},
        {"_ENTRYcomGetErrorText", reinterpret_cast<void*>(&GetErrorText)},
        {"_ENTRYcomGetLastResult", reinterpret_cast<void*>(&GetLastResult)},
        {"_ENTRYinOpen", reinterpret_cast<void*>(&InOpen)},
        {"_ENTRYinClose", reinterpret_cast<void*>(&InClose)},
        {"_ENTRYinStart", reinterpret_cast<void*>(&InStart)},
        {"_ENTRYinStop", reinterpret_cast<void*>(&InStop)},
        {"_ENTRYoutOpen", reinterpret_cast<void*>(&OutOpen)},
        {"_ENTRYoutClose", reinterpret_cast<void*>(&OutClose)},
        {"_ENTRYoutWrite", reinterpret_cast<void*>(&OutWrite)},
        {"_ENTRYoutDump", reinterpret_cast<void*>(&OutDump)},
    };
    return table;
  }
};

// The exports of fake library `slot`, which reach g_fakePorts[slot]; names listed in `missing`
// are not found.
class CFakeModule : public IPortModule {
 public:
  explicit CFakeModule(std::set<std::string> missing = {}, bool* destroyed = nullptr, int slot = 0)
      : missing_(std::move(missing)), destroyed_(destroyed), slot_(slot) {}
  ~CFakeModule() override {
    if (destroyed_) *destroyed_ = true;
  }
  void* Find(const char* name) override {
    if (missing_.count(name)) return nullptr;
    const std::map<std::string, void*>& table = slot_ == 0 ? CFakeExports<0>::Table() : CFakeExports<1>::Table();
    auto it = table.find(name);
    return it == table.end() ? nullptr : it->second;
  }

 private:
  std::set<std::string> missing_;
  bool* destroyed_;
  int slot_;
};

// What the link told the user, in order.
using CLinkFrontEnd = CRecordingFrontEnd;

// A link bound to a fake library on a fake clock for one test; device numbers 0 for both ports.
// Rigs on different slots have libraries, clocks, devices and links of their own.
class CLinkRig {
 public:
  explicit CLinkRig(IFakeDevice* device = nullptr, int slot = 0) : slot_(slot) {
    ports.device = device;
    ports.clock = &clock;
    g_fakePorts[static_cast<size_t>(slot_)] = &ports;
    clock.onTick = [this](uint32_t now) { ports.Pump(now); };
    bound = Attach(link);
  }
  ~CLinkRig() {
    link.UnloadPortLibrary();
    g_fakePorts[static_cast<size_t>(slot_)] = nullptr;
  }
  CLinkRig(const CLinkRig&) = delete;
  CLinkRig& operator=(const CLinkRig&) = delete;

  // Binds this rig's fake library into another link (one the program owns) and puts it on the
  // rig's clock and ports; 1 when bound. The link must be unbound before the rig goes.
  int Attach(CLumo8Link& other) {
    other.SetClock(clock);
    other.SetPorts(0, 0);
    return other.BindPortLibrary(std::make_unique<CFakeModule>(std::set<std::string>{}, nullptr, slot_));
  }

  // Opens the input port the way a connected command has it.
  void OpenPorts() {
    link.OpenMidiIn(0);
    link.OpenMidiOut(0);
  }

  // The messages sent, without their times.
  std::vector<Bytes> SentBytes() const {
    std::vector<Bytes> out;
    for (const auto& s : ports.sent) out.push_back(s.bytes);
    return out;
  }

  CFakeClock clock;
  CFakePorts ports;
  CLinkFrontEnd frontEnd;
  CLumo8Link link{frontEnd, clock};
  int bound = 0;

 private:
  int slot_;
};

}  // namespace linktest
