#include "MergeEventLists.h"

#include <algorithm>

#include "SmfEvent.h"

int MergeEventLists(CPtrBlock* const* lists, int count, CPtrBlock* output) {
  if (!output) return 0;
  count = std::clamp(count, 0, kMaxMergedLists);
  for (int i = 0; i < count; ++i) {
    if (lists[i] == output) return 0;
  }
  int32_t remaining[kMaxMergedLists] = {};
  int32_t position[kMaxMergedLists] = {};
  int32_t nextTime[kMaxMergedLists] = {};
  for (int i = 0; i < count; ++i) {
    remaining[i] = lists[i] ? lists[i]->GetCount() : 0;
    if (remaining[i] > 0) nextTime[i] = static_cast<CSmfEvent*>(lists[i]->GetAt(0))->GetTime();
  }
  output->Clear();
  for (;;) {
    int chosen = -1;
    for (int i = 0; i < count; ++i) {
      // Strictly less: at equal times the earlier list wins.
      if (remaining[i] > 0 && (chosen < 0 || nextTime[i] < nextTime[chosen])) chosen = i;
    }
    if (chosen < 0) break;
    if (!output->Append(lists[chosen]->GetAt(position[chosen]))) {
      output->Clear();
      return 0;
    }
    if (--remaining[chosen] > 0) {
      ++position[chosen];
      nextTime[chosen] = static_cast<CSmfEvent*>(lists[chosen]->GetAt(position[chosen]))->GetTime();
    }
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
