#pragma once
// Merging event lists by time. The merge is stable: events of one list keep their order, and at
// equal times every event of an earlier list comes before those of a later one. On success the
// events belong to the output and the inputs are cleared; on failure the output is cleared and the
// inputs keep their events.

#include <cstdint>

#include "PtrBlock.h"

constexpr int kMaxMergedLists = 20;

// Lists beyond the first 20 are not merged and keep their events. The output must not be one of
// the inputs (that fails). A null input counts as an empty list.
int MergeEventLists(CPtrBlock* const* lists, int count, CPtrBlock* output);
// The lists are the entries of `set` (CPtrBlock pointers), at most the first 20.
int MergeEventListSet(const CPtrBlock* set, CPtrBlock* output);
int MergeTwoEventLists(CPtrBlock* first, CPtrBlock* second, CPtrBlock* output);
