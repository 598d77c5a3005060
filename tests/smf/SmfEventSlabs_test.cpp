/*
 * Checks that events cut from shared blocks can be deleted in any order and may outlive the slabs
 * object that made them. BlocksInUse is a count shared by the whole process, so the test compares
 * it with its value at the start instead of with zero. Events made with plain new go through the
 * same calls.
 */
#include "SmfEventSlabs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "SmfEvent.h"

namespace {

TEST(SmfEventSlabs, FreesEveryBlockOnceItsLastEventIsDeletedInAnyOrder) {
  const int64_t before = CSmfEventSlabs::BlocksInUse();
  std::vector<CSmfEvent*> events;
  {
    CSmfEventSlabs slabs;
    const uint8_t note[] = {0x90, 0x3C, 0x64};
    const uint8_t text[] = {0xFF, 0x01, 0x02, 'h', 'i'};
    for (int i = 0; i < 20000; ++i) {  // several blocks
      // Every seventh event is the longer text event. The index is stored as the time, so the
      // status can be worked out again after shuffling.
      CSmfEvent* event = i % 7 ? CSmfEvent::Make(slabs, 1, i, 0, note, 3) : CSmfEvent::Make(slabs, 1, i, 0, text, 5);
      ASSERT_NE(event, nullptr);
      events.push_back(event);
    }
    EXPECT_GT(CSmfEventSlabs::BlocksInUse() - before, 4);
    std::shuffle(events.begin(), events.end(), std::mt19937(7));
    for (size_t i = 0; i < events.size() / 2; ++i) delete events[i];
    events.erase(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(events.size() / 2));
  }
  // The events outlive the slabs they were cut from, with their contents intact.
  for (const CSmfEvent* event : events) {
    ASSERT_EQ(event->GetTrack(), 1);
    ASSERT_EQ(event->GetStatus(), event->GetTime() % 7 ? 0x90 : 0xFF);
  }
  for (CSmfEvent* event : events) delete event;
  EXPECT_EQ(CSmfEventSlabs::BlocksInUse(), before);
}

TEST(SmfEventSlabs, EventsMadeWithNewAreSetAndDeletedLikeAnyOther) {
  const uint8_t bend[] = {0xE0, 0x00, 0x40};
  std::vector<std::unique_ptr<CSmfEvent>> events;
  for (int i = 0; i < 5000; ++i) {
    events.emplace_back(new CSmfEvent);
    ASSERT_EQ(events.back()->GetLength(), 0);
    ASSERT_EQ(events.back()->Set(2, i, 1, bend, 3), 1);
  }
  for (int i = 0; i < 5000; ++i) {
    ASSERT_EQ(events[static_cast<size_t>(i)]->GetTime(), i);
    // The first data byte holds the low 7 bits: 0x40 * 128 + 0 = 8192.
    ASSERT_EQ(events[static_cast<size_t>(i)]->GetBend(), 8192);
  }
}

}  // namespace
