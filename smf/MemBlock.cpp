/*
 * Does the size arithmetic and bounds checks for an array of equal-sized elements. Allocate fixes
 * the element size, Grow changes only the capacity, and the accessors refuse any index outside it.
 * Results are 1 for success and 0 for failure.
 */
#include "MemBlock.h"

#include <algorithm>
#include <cstring>
#include <limits>

int CMemBlock::Allocate(int32_t elementSize, int32_t count) {
  Release();
  elementSize_ = elementSize;
  capacity_ = count;
  if (elementSize <= 0 || count < 0) return 0;
  return block_.Allocate(static_cast<size_t>(elementSize) * static_cast<size_t>(count));
}

int CMemBlock::Grow(int32_t n) {
  if (n == 0) return 1;
  if (n < 0 || elementSize_ <= 0) return 0;
  // Tested by subtraction, because capacity_ + n itself could overflow.
  if (capacity_ > std::numeric_limits<int32_t>::max() - n) return 0;
  const int32_t grown = capacity_ + n;
  if (!block_.Resize(static_cast<size_t>(grown) * static_cast<size_t>(elementSize_))) return 0;
  capacity_ = grown;
  return 1;
}

int CMemBlock::ReadElement(int32_t index, void* destination, int32_t length) const {
  if (!IsUsableIndex(index) || length < 0) return 0;
  // A longer `length` is cut to one element, so a copy cannot reach the neighbouring one.
  std::memcpy(destination, ElementAddress(index), static_cast<size_t>(std::min(length, elementSize_)));
  return 1;
}

int CMemBlock::WriteElement(int32_t index, const void* source, int32_t length) {
  if (!IsUsableIndex(index) || length < 0) return 0;
  std::memcpy(ElementAddress(index), source, static_cast<size_t>(std::min(length, elementSize_)));
  return 1;
}

int CMemBlock::MoveElements(int32_t from, int32_t to) {
  if (!IsUsableIndex(from) || !IsUsableIndex(to)) return 0;
  // The larger index limits the count. With capacity 10, moving 3 to 4 shifts six elements, 3-8 to
  // 4-9, and the old element 9 is lost.
  const int32_t moved = capacity_ - std::max(from, to);
  std::memmove(ElementAddress(to), ElementAddress(from),
               static_cast<size_t>(moved) * static_cast<size_t>(elementSize_));
  return 1;
}

void CMemBlock::Release() {
  block_.Release();
  capacity_ = 0;
}
