#pragma once
// An ordered list of pointers. The list never owns what its entries point to: removing or
// clearing entries leaves the objects alive.

#include <cstdint>
#include <cstring>

#include "MemBlock.h"

class CPtrBlock : public CMemBlock {
 public:
  static constexpr int32_t kDefaultGrowthStep = 128;

  explicit CPtrBlock(int32_t growthStep = kDefaultGrowthStep)
      : growthStep_(growthStep > 0 ? growthStep : kDefaultGrowthStep) {}

  void Destroy() override {
    count_ = 0;
    Release();
  }

  int Append(void* pointer) {
    // The common case stays inline: lists of events are read and built millions of entries long.
    if (count_ > 0 && count_ < GetCapacity()) {
      std::memcpy(ElementAddress(count_), &pointer, sizeof pointer);
      ++count_;
      return 1;
    }
    return AppendSlow(pointer);
  }
  // Inserts before an existing entry; appending is Append's job.
  int InsertAt(int32_t index, void* pointer);
  void* RemoveAt(int32_t index);
  // Grows the block to hold at least `capacity` entries, so long runs of Append do not
  // reallocate. Only for a list that holds entries: an empty list's first Append starts afresh.
  int Reserve(int32_t capacity) {
    if (count_ == 0) return 0;
    return capacity <= GetCapacity() ? 1 : Grow(capacity - GetCapacity());
  }
  void* GetAt(int32_t index) const {
    if (index < 0 || index >= count_) return nullptr;
    void* pointer;
    std::memcpy(&pointer, ElementAddress(index), sizeof pointer);
    return pointer;
  }
  void* GetLast() const { return GetAt(count_ - 1); }
  int32_t GetCount() const { return count_; }
  int32_t GetGrowthStep() const { return growthStep_; }
  // The block stays allocated.
  void Clear() { count_ = 0; }

 private:
  int GrowWhenFull();
  int AppendSlow(void* pointer);

  int32_t count_ = 0;
  int32_t growthStep_;
};
