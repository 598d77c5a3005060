/*
 * Runs open, write and commit in turn, stopping at the first failure and returning its message and
 * reason.
 */
#include "WriteFileSafely.h"

#include "MessageTexts.h"
#include "PlatformFile.h"

CFileWriteFailure WriteFileSafely(const std::string& path, const std::vector<uint8_t>& bytes) {
  CAtomicFileWriter writer(path);
  if (!writer.Open()) return {Tr(kMessageCannotOpenFile), writer.LastError().reason};
  if (!writer.Write(bytes.data(), bytes.size()) || !writer.Commit()) {
    // Filled before Abandon, so the reason is the failed write's or commit's.
    CFileWriteFailure failure{Tr(kMessageCannotWriteFile), writer.LastError().reason};
    writer.Abandon();
    return failure;
  }
  return {};
}
