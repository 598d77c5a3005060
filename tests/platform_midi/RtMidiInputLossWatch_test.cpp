// RtMidi's ALSA input tells of an overrun only on std::cerr, from its own thread; the tap in front
// of std::cerr turns that text into a call and lets everything else through.

#include <gtest/gtest.h>

#include <atomic>
#include <iostream>
#include <ostream>
#include <sstream>
#include <thread>

#include "RtMidiInputLossWatch.h"

namespace {

// Exactly as RtMidi 5.0.0 writes it.
const char kOverrun[] = "\nMidiInAlsa::alsaMidiHandler: MIDI input buffer overrun!\n\n";

struct TapCase {
  const char* name;
  std::vector<std::string> writes;  // each one insertion, flushed as std::cerr does
  bool listening;
  int losses;
  std::string passedOn;
};

class CerrTap : public ::testing::TestWithParam<TapCase> {};

TEST_P(CerrTap, ReportsOfLostInputGoToTheListenersAndTheRestPassesOn) {
  const TapCase& c = GetParam();
  std::stringbuf terminal;
  CCerrTap tap(&terminal);
  std::atomic<int> losses{0};
  const int id = c.listening ? tap.Listen([&] { ++losses; }) : -1;
  std::ostream cerr(&tap);
  cerr.setf(std::ios::unitbuf);
  // From another thread, as RtMidi's input thread writes.
  std::thread writer([&] {
    for (const std::string& text : c.writes) cerr << text;
  });
  writer.join();
  EXPECT_EQ(losses, c.losses);
  EXPECT_EQ(terminal.str(), c.passedOn);
  if (c.listening) tap.StopListening(id);
}

INSTANTIATE_TEST_SUITE_P(
    Writes, CerrTap,
    ::testing::Values(
        TapCase{"Overrun", {kOverrun}, true, 1, ""},
        TapCase{"OverrunsBetweenOtherText",
                {"lumodesk-cli: a note\n", kOverrun, "MidiInAlsa::alsaMidiHandler: unknown MIDI input error!\n",
                 "the end\n"},
                true, 2, "lumodesk-cli: a note\nthe end\n"},
        TapCase{"OtherRtMidiReport", {"MidiInAlsa::initialize: error creating ALSA sequencer client object.\n"}, true,
                0, "MidiInAlsa::initialize: error creating ALSA sequencer client object.\n"},
        // With nobody to tell, RtMidi's text is not swallowed.
        TapCase{"NobodyListens", {kOverrun}, false, 0, kOverrun}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CerrTap, AListenerThatStoppedHearsNoMore) {
  std::stringbuf terminal;
  CCerrTap tap(&terminal);
  int first = 0;
  int second = 0;
  const int firstId = tap.Listen([&] { ++first; });
  const int secondId = tap.Listen([&] { ++second; });
  std::ostream cerr(&tap);
  cerr << kOverrun << std::flush;
  tap.StopListening(firstId);
  cerr << kOverrun << std::flush;
  tap.StopListening(secondId);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
}

// The first watch puts the process's tap in front of std::cerr, and hears what RtMidi writes to
// std::cerr itself.
TEST(RtMidiInputLossWatch, HearsAnOverrunWrittenToStdCerr) {
  std::atomic<int> losses{0};
  {
    CRtMidiInputLossWatch watch([&] { ++losses; });
    ASSERT_NE(CCerrTap::OfProcess(), nullptr);
    EXPECT_EQ(std::cerr.rdbuf(), CCerrTap::OfProcess());
    std::thread([] { std::cerr << kOverrun; }).join();
  }
  EXPECT_EQ(losses, 1);
  // Gone with its watch.
  testing::internal::CaptureStderr();
  std::cerr << kOverrun;
  EXPECT_EQ(testing::internal::GetCapturedStderr(), kOverrun);
  EXPECT_EQ(losses, 1);
}

}  // namespace
