#pragma once
// Writes a whole file beside its target and renames it over the target, so a failure never
// damages an existing file and leaves nothing behind.

#include <cstdint>
#include <string>
#include <vector>

#include "FrontEnd.h"

struct CFileWriteFailure {
  const char* message = nullptr;  // what to tell the user; null when the file was written
  std::string reason;             // the system's reason, when it gave one
  explicit operator bool() const { return message != nullptr; }
};

CFileWriteFailure WriteFileSafely(const std::string& path, const std::vector<uint8_t>& bytes);

// The failure's message, then the file and the system's reason as its detail.
inline void ShowWriteFailure(IFrontEnd& frontEnd, const std::string& path, const CFileWriteFailure& failure) {
  ShowFileMessage(frontEnd, failure.message, path, failure.reason);
}
