/*
 * Checks the merging of time-ordered event lists into one output list, first on small hand-made
 * lists and then on random ones. The fixture makes the events and keeps them until the test ends,
 * while the lists merely hold pointers to them. A tag stored as the note number lets an expected
 * result be written as text such as "240:21". The random test compares the merge with a slow
 * reference that rescans the head of each list for every event it takes. Since a merge empties the
 * lists it takes, anything needed from the inputs has to be read before the call.
 */
#include "MergeEventLists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "SmfEvent.h"

namespace {

// Lists of events whose note number tells which list and position they came from.
class MergeFixture : public ::testing::Test {
 protected:
  // Runs after the test body has returned, so the body's local lists are gone before the events
  // they pointed to are deleted.
  ~MergeFixture() override {
    for (CSmfEvent* event : made_) delete event;
  }
  // The tag becomes the first data byte, which Order reads back with GetData1. The event is
  // recorded in made_ before it is appended, so it is still deleted if the append fails. A failed
  // ASSERT here leaves only this helper, not the calling test.
  void Add(CPtrBlock& list, int32_t time, uint8_t tag) {
    const uint8_t bytes[] = {0x90, tag, 0x40};
    CSmfEvent* event = CSmfEvent::Make(0, time, 0, bytes, 3);
    made_.push_back(event);
    ASSERT_EQ(list.Append(event), 1);
  }
  // Writes "time:tag" with a space after each entry, the last one included, which is why the
  // expected strings end in a space.
  static std::string Order(const CPtrBlock& list) {
    std::string order;
    for (int32_t i = 0; i < list.GetCount(); ++i) {
      const auto* event = static_cast<const CSmfEvent*>(list.GetAt(i));
      order += std::to_string(event->GetTime()) + ":" + std::to_string(event->GetData1()) + " ";
    }
    return order;
  }

 private:
  std::vector<CSmfEvent*> made_;
};

TEST_F(MergeFixture, OrdersByTimeAndKeepsInputOrderAtEqualTimes) {
  CPtrBlock a, b, c, out;
  Add(a, 0, 10), Add(a, 0, 11), Add(a, 480, 12);
  Add(b, 0, 20), Add(b, 240, 21), Add(b, 480, 22);
  Add(c, 0, 30), Add(c, 960, 31);
  CPtrBlock* lists[] = {&a, &b, &c};
  ASSERT_EQ(MergeEventLists(lists, 3, &out), 1);
  // At time 0 both events of a come before the 20 of b and the 30 of c, and at 480 the 12 of a
  // comes before the 22 of b.
  EXPECT_EQ(Order(out), "0:10 0:11 0:20 0:30 240:21 480:12 480:22 960:31 ");
  EXPECT_EQ(a.GetCount(), 0);
  EXPECT_EQ(b.GetCount(), 0);
  EXPECT_EQ(c.GetCount(), 0);
}

TEST_F(MergeFixture, MergesNoListsOrEmptyListsIntoAnEmptyOutput) {
  CPtrBlock out, empty1, empty2;
  Add(out, 5, 1);  // old contents go
  ASSERT_EQ(MergeEventLists(nullptr, 0, &out), 1);
  EXPECT_EQ(out.GetCount(), 0);
  // A null entry counts as an empty list and does not end the array.
  CPtrBlock* lists[] = {&empty1, nullptr, &empty2};
  ASSERT_EQ(MergeEventLists(lists, 3, &out), 1);
  EXPECT_EQ(out.GetCount(), 0);
}

TEST_F(MergeFixture, TwoListAndSetFormsMergeTheSameWay) {
  CPtrBlock first, second, out;
  Add(first, 100, 1), Add(second, 100, 2), Add(second, 50, 3);  // second is not sorted: order kept
  // The heads tie at 100, so 100:2 from the list passed first goes out. That exposes 50:3, which
  // beats 100:1.
  ASSERT_EQ(MergeTwoEventLists(&second, &first, &out), 1);
  EXPECT_EQ(Order(out), "100:2 50:3 100:1 ");

  CPtrBlock x, y, set, out2;
  Add(x, 7, 1), Add(y, 3, 2);
  // The set is itself a CPtrBlock whose entries are lists instead of events.
  set.Append(&x), set.Append(&y);
  ASSERT_EQ(MergeEventListSet(&set, &out2), 1);
  EXPECT_EQ(Order(out2), "3:2 7:1 ");
}

TEST_F(MergeFixture, TakesAtMostTwentyListsAndLeavesTheRestAlone) {
  std::vector<CPtrBlock> lists(21);
  std::vector<CPtrBlock*> pointers;
  for (size_t i = 0; i < lists.size(); ++i) {
    // Times fall as the index rises: list 19 holds time 81 and list 20 holds time 80. Had list 20
    // been taken, its event would come first, so finding tag 19 at the front shows that it was
    // not.
    Add(lists[i], static_cast<int32_t>(100 - i), static_cast<uint8_t>(i));
    pointers.push_back(&lists[i]);
  }
  CPtrBlock out;
  ASSERT_EQ(MergeEventLists(pointers.data(), 21, &out), 1);
  EXPECT_EQ(out.GetCount(), 20);
  EXPECT_EQ(static_cast<CSmfEvent*>(out.GetAt(0))->GetData1(), 19);
  EXPECT_EQ(lists[20].GetCount(), 1);
}

TEST_F(MergeFixture, RefusesToMergeIntoOneOfItsInputs) {
  CPtrBlock a, b;
  Add(a, 1, 1), Add(b, 0, 2);
  CPtrBlock* lists[] = {&a, &b};
  // The refusal has to come before the output is cleared, or the event in a would be lost. Both
  // lists are therefore checked for their old contents.
  EXPECT_EQ(MergeEventLists(lists, 2, &a), 0);
  EXPECT_EQ(Order(a), "1:1 ");
  EXPECT_EQ(Order(b), "0:2 ");
}

// The plain form of the rule: scan every head, strictly smaller time wins, so ties go to the
// earlier list.
std::vector<void*> ScanEveryHeadMerge(const std::vector<CPtrBlock*>& lists) {
  // Null entries use up places in this limit too, because it counts positions in the array.
  const size_t count = std::min<size_t>(lists.size(), kMaxMergedLists);
  std::vector<int32_t> position(count, 0);
  std::vector<void*> merged;
  for (;;) {
    int chosen = -1;
    int32_t chosenTime = 0;
    for (size_t i = 0; i < count; ++i) {
      if (!lists[i] || position[i] >= lists[i]->GetCount()) continue;
      const int32_t time = static_cast<CSmfEvent*>(lists[i]->GetAt(position[i]))->GetTime();
      if (chosen < 0 || time < chosenTime) chosen = static_cast<int>(i), chosenTime = time;
    }
    if (chosen < 0) return merged;
    merged.push_back(lists[chosen]->GetAt(position[chosen]++));
  }
}

TEST_F(MergeFixture, RandomListsMergeExactlyAsScanningEveryHeadDoes) {
  // The fixed seed gives the same rounds on each run, so a reported round number can be
  // reproduced.
  std::mt19937 random(1218);
  for (int round = 0; round < 400; ++round) {
    const int listCount = static_cast<int>(random() % 24);  // beyond 20 too
    // Sized once before any address is taken, because growing the vector later would invalidate
    // the pointers kept in lists.
    std::vector<CPtrBlock> storage(static_cast<size_t>(listCount));
    std::vector<CPtrBlock*> lists;
    const bool sorted = random() % 4 != 0;  // unsorted lists are merged by their heads as well
    const int32_t span = random() % 2 ? 8 : 100000;  // small spans force many equal times
    for (int i = 0; i < listCount; ++i) {
      if (random() % 10 == 0) {
        lists.push_back(nullptr);
        continue;
      }
      const int events = static_cast<int>(random() % 60);
      int32_t time = 0;
      for (int e = 0; e < events; ++e) {
        // A sorted list advances by 0 to span / 4, so a span of 8 gives steps of 0 to 2 and many
        // ties.
        time = sorted ? time + static_cast<int32_t>(random() % (span / 4 + 1)) : static_cast<int32_t>(random() % span);
        Add(storage[static_cast<size_t>(i)], time, static_cast<uint8_t>(i));
      }
      lists.push_back(&storage[static_cast<size_t>(i)]);
    }
    // Has to be computed before the merge, which empties its inputs.
    const std::vector<void*> expected = ScanEveryHeadMerge(lists);
    std::vector<int32_t> countsBefore;
    for (CPtrBlock* list : lists) countsBefore.push_back(list ? list->GetCount() : 0);
    CPtrBlock out;
    ASSERT_EQ(MergeEventLists(lists.data(), listCount, &out), 1) << "round " << round;
    std::vector<void*> merged;
    for (int32_t i = 0; i < out.GetCount(); ++i) merged.push_back(out.GetAt(i));
    // Compares the event pointers themselves, so two events of equal time in the wrong order are
    // noticed.
    ASSERT_EQ(merged, expected) << "round " << round;
    for (int i = 0; i < listCount; ++i) {
      const size_t at = static_cast<size_t>(i);
      if (!lists[at]) continue;
      EXPECT_EQ(lists[at]->GetCount(), i < kMaxMergedLists ? 0 : countsBefore[at]);
    }
  }
}

}  // namespace
