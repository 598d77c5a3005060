#pragma once
// A resizable block on the heap: zero-filled when allocated, contents kept when resized.
// Failures are results, never exceptions, so callers can keep their data as it was.

#include <cstddef>
#include <cstdint>

class CHeapBlock {
 public:
  CHeapBlock() = default;
  ~CHeapBlock() { Release(); }
  CHeapBlock(const CHeapBlock&) = delete;
  CHeapBlock& operator=(const CHeapBlock&) = delete;
  CHeapBlock(CHeapBlock&& other) noexcept;
  CHeapBlock& operator=(CHeapBlock&& other) noexcept;

  // Releases any old block first; a request of 0 bytes leaves no block and succeeds.
  int Allocate(size_t bytes);
  // Keeps the first min(old, new) bytes; added bytes are not cleared. On failure nothing changes.
  int Resize(size_t bytes);
  void Release();

  uint8_t* Data() { return data_; }
  const uint8_t* Data() const { return data_; }
  size_t Size() const { return size_; }
  bool IsAllocated() const { return data_ != nullptr; }

 private:
  uint8_t* data_ = nullptr;
  size_t size_ = 0;
};
