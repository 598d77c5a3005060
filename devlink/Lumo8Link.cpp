#include "Lumo8Link.h"

#include <array>
#include <atomic>

#include "MidiResult.h"

namespace {

// The library's receive callback carries no argument to tell whose input it is, so each open
// input gets a callback of its own from this table, bound to the ring of the link that opened
// it. The library's input thread reads a slot while the link's thread binds and frees it.
constexpr int kInputSlots = 4;
std::array<std::atomic<CReceiveRing*>, kInputSlots> g_inputRings{};

template <int Slot>
void FeedInputSlot(const uint8_t* bytes, int32_t length) {
  if (CReceiveRing* ring = g_inputRings[Slot].load(std::memory_order_acquire)) ring->Feed(bytes, length);
}

constexpr std::array<PortReceiveCallback, kInputSlots> kInputCallbacks = {
    &FeedInputSlot<0>, &FeedInputSlot<1>, &FeedInputSlot<2>, &FeedInputSlot<3>};

// A free slot bound to ring, -1 when all are taken.
int ClaimInputSlot(CReceiveRing& ring) {
  for (int slot = 0; slot < kInputSlots; ++slot) {
    CReceiveRing* none = nullptr;
    if (g_inputRings[static_cast<size_t>(slot)].compare_exchange_strong(none, &ring, std::memory_order_acq_rel))
      return slot;
  }
  return -1;
}

}  // namespace

CLumo8Link::CLumo8Link(IFrontEnd& frontEnd, IClock& clock, IStopRequest& stop)
    : frontEnd_(&frontEnd), clock_(&clock), stop_(&stop) {}

CLumo8Link::~CLumo8Link() { UnloadPortLibrary(); }

int CLumo8Link::LoadPortLibrary() { return LoadPortLibraryFrom(PortLibraryPath()); }

int CLumo8Link::LoadPortLibraryFrom(const std::string& absolutePath) {
  if (library_) return 0;
  return BindPortLibrary(OpenPortModule(absolutePath));
}

int CLumo8Link::BindPortLibrary(std::unique_ptr<IPortModule> module) {
  if (library_) return 0;
  library_ = BindPortExports(std::move(module));
  ring_.Reset();
  return library_ ? 1 : 0;
}

void CLumo8Link::UnloadPortLibrary() {
  library_.reset();  // closes both ports first
  ReleaseInputSlot();
}

void CLumo8Link::ReleaseInputSlot() {
  if (inputSlot_ < 0) return;
  g_inputRings[static_cast<size_t>(inputSlot_)].store(nullptr, std::memory_order_release);
  inputSlot_ = -1;
}

int32_t CLumo8Link::OpenMidiIn(int32_t device) {
  if (!library_) return kPortOk;
  if (inputSlot_ < 0) inputSlot_ = ClaimInputSlot(ring_);
  if (inputSlot_ < 0) return kPortFailed;
  if (library_->in.open(kInputCallbacks[static_cast<size_t>(inputSlot_)], device) == 0) return kPortFailed;
  library_->in.start();
  return kPortOk;
}

int32_t CLumo8Link::CloseMidiIn() {
  if (!library_) return kPortOk;
  library_->in.stop();
  const int32_t result = library_->in.close() != 0 ? kPortOk : kPortFailed;
  ReleaseInputSlot();
  return result;
}

bool CLumo8Link::TakeInputLoss() {
  if (!library_ || library_->in.getLastResult(library_->in.portKind) != kMidiInputLost) return false;
  library_->in.stop();
  library_->in.start();
  return true;
}

int32_t CLumo8Link::OpenMidiOut(int32_t device) {
  if (!library_) return kPortOk;
  return library_->out.open(device) != 0 ? kPortOk : kPortFailed;
}

int32_t CLumo8Link::CloseMidiOut() {
  if (!library_) return kPortOk;
  return library_->out.close() != 0 ? kPortOk : kPortFailed;
}

int32_t CLumo8Link::IsMidiInDevice(int32_t device) const {
  if (!library_) return 0;
  return library_->in.getDeviceId(library_->in.portKind) == device ? 1 : 0;
}

int32_t CLumo8Link::IsMidiOutDevice(int32_t device) const {
  if (!library_) return 0;
  return library_->out.getDeviceId(library_->out.portKind) == device ? 1 : 0;
}

int32_t CLumo8Link::SendSysEx(const uint8_t* bytes, int32_t length, int32_t outDevice) {
  if (!library_) return 0;
  if (library_->out.getDeviceId(library_->out.portKind) != outDevice) return 0;
  library_->out.dump(bytes, length);
  return library_->out.getLastResult(library_->out.portKind);
}
