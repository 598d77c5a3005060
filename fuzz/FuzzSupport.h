#pragma once
// Small helpers the harnesses share: the input as a file on disk and a cheap generator that
// turns input bytes into split points. The front end they show messages to is the tests' own
// CRecordingFrontEnd.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "TempFolder.h"

namespace fuzz {

// One file per process, rewritten for every input: the readers under test take paths. It lies in
// memory where it can (/dev/shm), and its folder goes when the process ends normally.
inline const std::string& InputPath() {
  static const CTempFolder folder("lumo-fuzz", access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "");
  static const std::string path = folder.Made() ? folder / "input.bin" : std::string();
  if (path.empty()) std::abort();
  return path;
}

inline const std::string& WriteInputFile(const uint8_t* data, size_t size) {
  const std::string& path = InputPath();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) std::abort();
  if (size && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
  return path;
}

// xorshift32 seeded from the input, so a saved crash input replays the same splits.
class CSplitter {
 public:
  explicit CSplitter(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // 1..limit, small values more often: splits inside messages matter most.
  size_t Length(size_t limit) {
    const uint32_t r = Next();
    const size_t n = (r & 3) == 0 ? 1 + (r >> 8) % limit : 1 + (r >> 8) % 16;
    return n < limit ? n : limit;
  }

 private:
  uint32_t state_;
};

// The first four bytes seed the splitter; the rest is the stream.
inline uint32_t TakeSeed(const uint8_t*& data, size_t& size) {
  uint32_t seed = 0;
  for (int i = 0; i < 4 && size > 0; ++i, ++data, --size) seed = seed << 8 | *data;
  return seed;
}

}  // namespace fuzz
