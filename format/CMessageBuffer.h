#pragma once
// An owned byte buffer with its length: how a message or a block of data travels from the code
// that builds it to the code that sends it.

#include <cstdint>
#include <memory>

class CMessageBuffer {
 public:
  CMessageBuffer() = default;
  CMessageBuffer(const uint8_t* bytes, int32_t count) { Assign(bytes, count); }
  CMessageBuffer(const CMessageBuffer& other);
  CMessageBuffer& operator=(const CMessageBuffer& other);
  CMessageBuffer(CMessageBuffer&& other) noexcept;
  CMessageBuffer& operator=(CMessageBuffer&& other) noexcept;
  ~CMessageBuffer() = default;

  // Frees the old bytes, then holds a copy of count bytes; 0 (and empty) when memory is short.
  // A count of 0 or less leaves the buffer empty.
  int Assign(const uint8_t* bytes, int32_t count);
  void Release();

  const uint8_t* Data() const { return data_.get(); }
  uint8_t* Data() { return data_.get(); }
  int32_t Length() const { return length_; }
  bool IsEmpty() const { return length_ == 0; }

 private:
  std::unique_ptr<uint8_t[]> data_;
  int32_t length_ = 0;
};
