/*
 * Keeps a packed run of pointers at the front of the block, with count_ marking its end. Growing
 * and shifting are left to the base class, which knows only the capacity.
 */
#include "PtrBlock.h"

#include <algorithm>

int CPtrBlock::GrowWhenFull() {
  if (count_ < GetCapacity()) return 1;
  // Never less than the growth step, but at least doubling, so long lists append in amortised
  // constant time.
  return Grow(std::max(growthStep_, GetCapacity()));
}

int CPtrBlock::AppendSlow(void* pointer) {
  // The first entry always gets a fresh block of growthStep_ slots, even if Clear left one
  // allocated.
  if (count_ == 0) {
    if (!Allocate(sizeof(void*), growthStep_)) {
      Release();
      return 0;
    }
  } else if (!GrowWhenFull()) {
    return 0;
  }
  if (!WriteElement(count_, &pointer, sizeof pointer)) return 0;
  ++count_;
  return 1;
}

int CPtrBlock::InsertAt(int32_t index, void* pointer) {
  if (count_ == 0 || index < 0 || index >= count_) return 0;
  // Guarantees a spare slot at the end, so the shift below pushes no entry out.
  if (!GrowWhenFull()) return 0;
  if (!MoveElements(index, index + 1)) return 0;
  WriteElement(index, &pointer, sizeof pointer);
  ++count_;
  return 1;
}

void* CPtrBlock::RemoveAt(int32_t index) {
  void* pointer = GetAt(index);
  if (index < 0 || index >= count_) return nullptr;
  if (index < count_ - 1) MoveElements(index + 1, index);
  --count_;
  return pointer;
}
