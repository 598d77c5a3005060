#pragma once
// Where written SMF bytes go: an open file, or a byte vector for callers that want the image.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "PlatformFile.h"

class CSmfOutput {
 public:
  virtual ~CSmfOutput() = default;
  // 1 only when every byte was taken.
  virtual int Write(const void* bytes, size_t count) = 0;
};

class CSmfFileOutput final : public CSmfOutput {
 public:
  explicit CSmfFileOutput(CPlatformFile& file) : file_(file) {}
  int Write(const void* bytes, size_t count) override { return file_.Write(bytes, count); }

 private:
  CPlatformFile& file_;
};

class CSmfMemoryOutput final : public CSmfOutput {
 public:
  explicit CSmfMemoryOutput(std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  int Write(const void* bytes, size_t count) override;

 private:
  std::vector<uint8_t>& bytes_;
};
