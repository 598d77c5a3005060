#include "MergeEventLists.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <new>

#include "SmfEvent.h"

namespace {

// The next event of one input list. Times are copied out of the events first, so choosing the
// next event reads a compact array instead of chasing a pointer per event.
struct ListHead {
  const CPtrBlock* list;
  const int32_t* times;
  int32_t position;
  int32_t count;
  int64_t key;  // see Key
  int order;    // the list's place in the input
};

// Time first, then the list's place in the input, in one number: ties on time go to the earlier
// list, which keeps the merge stable.
int64_t Key(int32_t time, int order) { return static_cast<int64_t>(time) * kMaxMergedLists + order; }

bool ComesFirst(const ListHead& a, const ListHead& b) { return a.key < b.key; }

void SiftDown(ListHead* heap, int size, int at) {
  const ListHead moving = heap[at];
  for (;;) {
    int child = 2 * at + 1;
    if (child >= size) break;
    if (child + 1 < size && ComesFirst(heap[child + 1], heap[child])) ++child;
    if (!ComesFirst(heap[child], moving)) break;
    heap[at] = heap[child];
    at = child;
  }
  heap[at] = moving;
}

}  // namespace

int MergeEventLists(CPtrBlock* const* lists, int count, CPtrBlock* output) {
  if (!output) return 0;
  count = std::clamp(count, 0, kMaxMergedLists);
  for (int i = 0; i < count; ++i) {
    if (lists[i] == output) return 0;
  }
  int64_t total = 0;
  for (int i = 0; i < count; ++i) total += lists[i] ? lists[i]->GetCount() : 0;
  output->Clear();
  if (total == 0) return 1;
  std::unique_ptr<int32_t[]> times(new (std::nothrow) int32_t[static_cast<size_t>(total)]);
  if (!times) return 0;

  // A heap over the list heads: each event costs O(log lists), not a scan of every list.
  ListHead heap[kMaxMergedLists];
  int size = 0;
  int32_t* listTimes = times.get();
  for (int i = 0; i < count; ++i) {
    const int32_t events = lists[i] ? lists[i]->GetCount() : 0;
    if (events == 0) continue;
    for (int32_t e = 0; e < events; ++e) listTimes[e] = static_cast<const CSmfEvent*>(lists[i]->GetAt(e))->GetTime();
    heap[size++] = ListHead{lists[i], listTimes, 0, events, Key(listTimes[0], i), i};
    listTimes += events;
  }
  for (int at = size / 2 - 1; at >= 0; --at) SiftDown(heap, size, at);
  bool reserved = false;
  while (size > 0) {
    ListHead& head = heap[0];
    if (!output->Append(head.list->GetAt(head.position))) {
      output->Clear();
      return 0;
    }
    if (!reserved) {
      // Room for everything at once; if that fails the list still grows as it goes.
      output->Reserve(static_cast<int32_t>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max())));
      reserved = true;
    }
    if (++head.position < head.count) {
      head.key = Key(head.times[head.position], head.order);
    } else {
      head = heap[--size];
    }
    if (size > 1) SiftDown(heap, size, 0);
  }
  for (int i = 0; i < count; ++i) {
    if (lists[i]) lists[i]->Clear();
  }
  return 1;
}

int MergeEventListSet(const CPtrBlock* set, CPtrBlock* output) {
  CPtrBlock* lists[kMaxMergedLists] = {};
  int count = 0;
  if (set) {
    count = std::min(set->GetCount(), kMaxMergedLists);
    for (int i = 0; i < count; ++i) lists[i] = static_cast<CPtrBlock*>(set->GetAt(i));
  }
  return MergeEventLists(lists, count, output);
}

int MergeTwoEventLists(CPtrBlock* first, CPtrBlock* second, CPtrBlock* output) {
  CPtrBlock set(2);
  if (!set.Append(first) || !set.Append(second)) return 0;
  return MergeEventListSet(&set, output);
}
