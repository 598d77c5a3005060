/*
 * Passes the bytes through an atomic writer, reporting failure to open apart from failure to
 * write.
 */
#include "WriteFileSafely.h"

#include "MessageTexts.h"
#include "PlatformFile.h"

const char* WriteFileSafely(const std::string& path, const std::vector<uint8_t>& bytes) {
  CAtomicFileWriter writer(path);
  if (!writer.Open()) return kMessageCannotOpenFile;
  if (!writer.Write(bytes.data(), bytes.size()) || !writer.Commit()) {
    // Covers a failed commit as well as a failed write.
    writer.Abandon();
    return kMessageCannotWriteFile;
  }
  return nullptr;
}
