#include "RtMidiInputLossWatch.h"

#include <atomic>
#include <iostream>

namespace {

// What RtMidi 5's ALSA input handler writes when events were lost or dropped on their way in.
constexpr std::string_view kLossReports[] = {
    "MidiInAlsa::alsaMidiHandler: MIDI input buffer overrun!",
    "MidiInAlsa::alsaMidiHandler: unknown MIDI input error!",
    "MidiInAlsa::alsaMidiHandler: error resizing buffer memory!",
};

// A write that never ends in a flush is passed on in pieces of this size.
constexpr size_t kHeldAtMost = 4096;

std::atomic<CCerrTap*> g_processTap{nullptr};

// The tap's code goes with the port library when that is unloaded, and libraries unloaded later
// still flush std::cerr: it must not point at the tap by then.
struct CTapRemoval {
  ~CTapRemoval() {
    CCerrTap* tap = g_processTap.load();
    if (tap == nullptr || std::cerr.rdbuf() != tap) return;
    std::cerr.rdbuf(tap->Downstream());
    g_processTap = nullptr;
    delete tap;
  }
} g_tapRemoval;

}  // namespace

bool HoldsRtMidiInputLossReport(std::string_view text) {
  for (std::string_view report : kLossReports)
    if (text.find(report) != std::string_view::npos) return true;
  return false;
}

int CCerrTap::Listen(Listener onLoss) {
  std::lock_guard lock(mutex_);
  listeners_.emplace_back(nextId_, std::move(onLoss));
  return nextId_++;
}

void CCerrTap::StopListening(int id) {
  std::lock_guard lock(mutex_);
  std::erase_if(listeners_, [id](const auto& listener) { return listener.first == id; });
}

void CCerrTap::InstallInFrontOfCerr() {
  static std::once_flag once;
  std::call_once(once, [] {
    auto* tap = new CCerrTap(std::cerr.rdbuf());
    std::cerr.rdbuf(tap);
    g_processTap = tap;
  });
}

CCerrTap* CCerrTap::OfProcess() { return g_processTap; }

CCerrTap::int_type CCerrTap::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  std::lock_guard lock(mutex_);
  held_ += traits_type::to_char_type(c);
  if (held_.size() >= kHeldAtMost) PassOnLocked();
  return c;
}

std::streamsize CCerrTap::xsputn(const char* text, std::streamsize count) {
  std::lock_guard lock(mutex_);
  held_.append(text, static_cast<size_t>(count));
  if (held_.size() >= kHeldAtMost) PassOnLocked();
  return count;
}

int CCerrTap::sync() {
  std::lock_guard lock(mutex_);
  PassOnLocked();
  return downstream_ != nullptr ? downstream_->pubsync() : 0;
}

void CCerrTap::PassOnLocked() {
  if (held_.empty()) return;
  if (!listeners_.empty() && HoldsRtMidiInputLossReport(held_)) {
    for (const auto& listener : listeners_) listener.second();
  } else if (downstream_ != nullptr) {
    downstream_->sputn(held_.data(), static_cast<std::streamsize>(held_.size()));
  }
  held_.clear();
}

CRtMidiInputLossWatch::CRtMidiInputLossWatch(CCerrTap::Listener onLoss) {
  CCerrTap::InstallInFrontOfCerr();
  tap_ = CCerrTap::OfProcess();
  if (tap_ != nullptr) id_ = tap_->Listen(std::move(onLoss));
}

CRtMidiInputLossWatch::~CRtMidiInputLossWatch() {
  if (tap_ != nullptr) tap_->StopListening(id_);
}
