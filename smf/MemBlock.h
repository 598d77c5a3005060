#pragma once
// An array of equal-sized elements in one heap block. Every access copies in or out, so callers
// never hold a pointer into the block across a resize.

#include <cstdint>

#include "HeapBlock.h"

class CMemBlock {
 public:
  CMemBlock() = default;
  virtual ~CMemBlock() = default;
  CMemBlock(const CMemBlock&) = delete;
  CMemBlock& operator=(const CMemBlock&) = delete;

  virtual void Destroy() { Release(); }

  // Releases any old block; records element size and capacity even when the allocation fails
  // (the element accessors then still fail, as there is no block).
  int Allocate(int32_t elementSize, int32_t count);
  // n = 0 succeeds unchanged, n < 0 fails; a failed resize leaves block and capacity alone.
  int Grow(int32_t n);
  int ReadElement(int32_t index, void* destination, int32_t length) const;
  int WriteElement(int32_t index, const void* source, int32_t length);
  // Moves the elements from `from` up to the end of the block so they start at `to`.
  int MoveElements(int32_t from, int32_t to);
  void Release();

  int32_t GetElementSize() const { return elementSize_; }
  int32_t GetCapacity() const { return capacity_; }
  bool HasBlock() const { return block_.IsAllocated(); }

 protected:
  bool IsUsableIndex(int32_t index) const {
    return index >= 0 && index < capacity_ && block_.IsAllocated();
  }
  uint8_t* ElementAddress(int32_t index) {
    return block_.Data() + static_cast<size_t>(index) * static_cast<size_t>(elementSize_);
  }
  const uint8_t* ElementAddress(int32_t index) const {
    return block_.Data() + static_cast<size_t>(index) * static_cast<size_t>(elementSize_);
  }

 private:
  CHeapBlock block_;
  int32_t elementSize_ = 0;
  int32_t capacity_ = 0;
};
