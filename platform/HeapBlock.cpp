/*
 * Owns one C heap block, keeping pointer and size in step: no block means null and 0.
 */
#include "HeapBlock.h"

#include <cstdlib>
#include <utility>

CHeapBlock::CHeapBlock(CHeapBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

CHeapBlock& CHeapBlock::operator=(CHeapBlock&& other) noexcept {
  // Without this test, a self-move would free its own data.
  if (this != &other) {
    Release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

int CHeapBlock::Allocate(size_t bytes) {
  Release();
  if (bytes == 0) return 1;
  data_ = static_cast<uint8_t*>(std::calloc(bytes, 1));
  if (!data_) return 0;
  size_ = bytes;
  return 1;
}

int CHeapBlock::Resize(size_t bytes) {
  if (bytes == 0) {
    Release();
    return 1;
  }
  // A separate pointer, because a failed realloc leaves the old block allocated and data_ must
  // still own it.
  void* grown = std::realloc(data_, bytes);
  if (!grown) return 0;
  data_ = static_cast<uint8_t*>(grown);
  size_ = bytes;
  return 1;
}

void CHeapBlock::Release() {
  std::free(data_);
  data_ = nullptr;
  size_ = 0;
}
