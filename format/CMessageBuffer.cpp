#include "CMessageBuffer.h"

#include <cstring>
#include <new>
#include <utility>

CMessageBuffer::CMessageBuffer(const CMessageBuffer& other) { Assign(other.Data(), other.Length()); }

CMessageBuffer& CMessageBuffer::operator=(const CMessageBuffer& other) {
  if (this != &other) {
    // Copy first: other may not outlive the release of our own bytes.
    CMessageBuffer copy(other);
    *this = std::move(copy);
  }
  return *this;
}

CMessageBuffer::CMessageBuffer(CMessageBuffer&& other) noexcept
    : data_(std::move(other.data_)), length_(std::exchange(other.length_, 0)) {}

CMessageBuffer& CMessageBuffer::operator=(CMessageBuffer&& other) noexcept {
  data_ = std::move(other.data_);
  length_ = std::exchange(other.length_, 0);
  return *this;
}

int CMessageBuffer::Assign(const uint8_t* bytes, int32_t count) {
  if (count <= 0) {
    Release();
    return 1;
  }
  // Copied before the old bytes go, so a buffer may be assigned from itself.
  std::unique_ptr<uint8_t[]> fresh;
  if (bytes != nullptr) fresh.reset(new (std::nothrow) uint8_t[static_cast<size_t>(count)]);
  if (!fresh) {
    Release();
    return 0;
  }
  std::memcpy(fresh.get(), bytes, static_cast<size_t>(count));
  data_ = std::move(fresh);
  length_ = count;
  return 1;
}

void CMessageBuffer::Release() {
  data_.reset();
  length_ = 0;
}
