#pragma once
// RtMidi's ALSA input thread reports lost input (its buffer overran) only by writing to std::cerr;
// no error callback hears of it. So std::cerr goes through a tap, put in front of it when the first
// watch is made (by the code that opens ALSA inputs: in the programs, the port library alone): each
// write (std::cerr flushes after every one) that holds such a report goes to the watches instead
// of the terminal (while there are any); everything else passes through unchanged. A report
// written during a quiet section (QuietStderr) goes to that section's text and is not seen: those
// last milliseconds, at opens and closes.

#include <functional>
#include <mutex>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

// True when text holds one of RtMidi's reports of input that was lost.
bool HoldsRtMidiInputLossReport(std::string_view text);

class CCerrTap : public std::streambuf {
 public:
  // Writes what it passes on to downstream.
  explicit CCerrTap(std::streambuf* downstream) : downstream_(downstream) {}
  std::streambuf* Downstream() const { return downstream_; }

  // Calls onLoss (on the writing thread) for every write that holds a report.
  using Listener = std::function<void()>;
  int Listen(Listener onLoss);
  void StopListening(int id);

  // Puts the process's tap in front of std::cerr, the first time only; it leaves again when the
  // code that holds it is unloaded (or the process ends).
  static void InstallInFrontOfCerr();
  // The process's tap; null before InstallInFrontOfCerr.
  static CCerrTap* OfProcess();

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;

 private:
  void PassOnLocked();

  std::mutex mutex_;
  std::streambuf* downstream_;
  std::string held_;
  std::vector<std::pair<int, Listener>> listeners_;
  int nextId_ = 0;
};

// Listens to the process's tap while it lives; the first one puts the tap in place. Made on the
// thread that opens the ports, outside a quiet section, which swaps std::cerr's buffer meanwhile.
class CRtMidiInputLossWatch {
 public:
  explicit CRtMidiInputLossWatch(CCerrTap::Listener onLoss);
  ~CRtMidiInputLossWatch();
  CRtMidiInputLossWatch(const CRtMidiInputLossWatch&) = delete;
  CRtMidiInputLossWatch& operator=(const CRtMidiInputLossWatch&) = delete;

 private:
  CCerrTap* tap_;
  int id_ = -1;
};
